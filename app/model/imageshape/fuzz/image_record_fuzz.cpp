// Reads arbitrary bytes as an image shape's project-file record; whatever
// is accepted must write back to the bytes it was read from.
#include "imageshape/image_shape.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    qm::ByteReader in(bytes);
    CImageShape shape;
    if (!shape.SaveLoad(in).ok())
        return 0;
    std::vector<std::uint8_t> written;
    qm::ByteWriter out(written);
    shape.SaveLoad(out);
    const std::vector<std::uint8_t> read(data, data + in.offset());
    if (written != read)
        std::abort();
    return 0;
}
