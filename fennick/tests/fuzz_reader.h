// The body shared by the reader fuzz targets: import the bytes, check the
// result is empty or well formed, release it.
#pragma once

#include "file_importer.h"
#include "ring_checks.h"

#include <cstdio>
#include <cstdlib>

namespace fennick::test {

inline int FuzzImport(ImportFormat format, const std::uint8_t* data, std::size_t size)
{
    ImportResult result = CFileImporter::LoadBytes(format, {data, size});
    const std::string problem = CheckResult(result);
    if (!problem.empty()) {
        std::fprintf(stderr, "malformed result: %s\n", problem.c_str());
        std::abort();
    }
    ReleaseImportResult(result);
    return 0;
}

} // namespace fennick::test
