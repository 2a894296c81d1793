/*
 * Splits a firmware image into its parts in two passes. The first checks the lengths against the
 * file size, so the second can cut out the parts without further bounds checks. Each part is
 * copied before its nibbles are swapped, which leaves the input unchanged.
 */
#include "firmware_file.h"

#include "block_transfer.h"
#include "platform/byte_io.h"

namespace zentrac {

bool ParseFirmwareFile(std::span<const std::uint8_t> file, int part_count, FirmwareImage& out)
{
    if (part_count != 1 && part_count != 2)
        return false;
    const std::size_t header = part_count == 2 ? 28 : 16;
    if (file.size() < header)
        return false;
    qm::ByteReader r(file);
    // These fields are filled before the lengths are checked, so out may be partly changed when
    // the result is false.
    out.hardware_id = r.u32();
    r.skip(4);
    out.kind = r.u32();
    std::uint64_t lengths[2] = {r.u32(), part_count == 2 ? r.u32() : 0};
    std::uint64_t total = header;
    for (int i = 0; i < part_count; ++i) {
        if (lengths[i] == 0 || lengths[i] > kMaxTransferBytes)
            return false;
        total += lengths[i];
    }
    if (!r.ok() || total != file.size())
        return false;
    out.parts.clear();
    std::size_t at = header;
    for (int i = 0; i < part_count; ++i) {
        auto part = file.subspan(at, static_cast<std::size_t>(lengths[i]));
        out.parts.emplace_back(part.begin(), part.end());
        SwapNibbles(out.parts.back());
        at += part.size();
    }
    return true;
}

void SwapNibbles(std::span<std::uint8_t> bytes)
{
    // The shift works on an int, and the cast drops the excess: 0x3C gives 0x3C0 | 0x03 = 0x3C3,
    // stored as 0xC3.
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>((b << 4) | (b >> 4));
}

} // namespace zentrac
