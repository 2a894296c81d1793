// Imports one DXF file and prints the process's peak resident memory in MB
// and the file's size, for the DXF benchmark's memory figure.
#include "bench_support/peak_memory.h"
#include "file_importer.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s drawing.dxf\n", argv[0]);
        return 2;
    }
    ImportResult result = fennick::CFileImporter::LoadByExtension(argv[1]);
    const bool read = result.layers != nullptr;
    fennick::ReleaseImportResult(result);
    std::printf("%.1f %.1f\n", qm::bench::PeakResidentMb(),
                static_cast<double>(std::filesystem::file_size(argv[1])) / (1024.0 * 1024.0));
    return read ? 0 : 1;
}
