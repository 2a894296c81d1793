/*
 * Passes each fuzz input to the JPEG-2000 reader through the shared body.
 */
#include "decode_fuzz_p.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_one_decoder(qm::image::ImageFormat::Jpeg2000, data, size);
}
