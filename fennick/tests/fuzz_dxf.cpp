/*
 * Runs the shared import check on fuzzer bytes as DXF.
 */
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fennick::test::FuzzImport(fennick::ImportFormat::Dxf, data, size);
}
