// Reads arbitrary bytes as an image shape's project-file record; whatever
// is accepted must write a record that reads back and writes the same bytes
// (the reserved word is read and ignored, so the first write may differ
// from the input there).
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
    qm::ByteReader again(written);
    CImageShape copy;
    if (!copy.SaveLoad(again).ok() || again.remaining() != 0)
        std::abort();
    std::vector<std::uint8_t> rewritten;
    qm::ByteWriter out2(rewritten);
    copy.SaveLoad(out2);
    if (rewritten != written || in.offset() != written.size())
        std::abort();
    return 0;
}
