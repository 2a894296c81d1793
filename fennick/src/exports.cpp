// The two exports of the shared library over one static result.
#include "fennick/fennick.h"

#include "file_importer.h"

namespace {

ImportResult g_ImportResult{};

} // namespace

extern "C" ImportResult* impLoadFile(const char* path, double /*unitsPerInch*/)
{
    fennick::ReleaseImportResult(g_ImportResult);
    try {
        g_ImportResult = fennick::CFileImporter::LoadByExtension(path);
    } catch (...) {
        // Whatever a reader had built is freed on the way out; failure is the empty result.
        g_ImportResult = ImportResult{};
    }
    return &g_ImportResult;
}

extern "C" int impReleaseFile(void)
{
    fennick::ReleaseImportResult(g_ImportResult);
    return 1;
}
