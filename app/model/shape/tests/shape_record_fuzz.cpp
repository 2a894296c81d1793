// Any bytes as a shape record: a read either fails or gives a shape whose
// record reads back to the same bytes.
#include "shape/shape.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CShape shape;
    qm::ByteReader in(data, size);
    if (!shape.SaveLoad(in).ok())
        return 0;
    std::vector<std::uint8_t> written;
    qm::ByteWriter out(written);
    shape.SaveLoad(out);
    CShape again;
    qm::ByteReader back(written);
    if (!again.SaveLoad(back).ok())
        std::abort();
    std::vector<std::uint8_t> rewritten;
    qm::ByteWriter out2(rewritten);
    again.SaveLoad(out2);
    if (rewritten != written)
        std::abort();
    return 0;
}
