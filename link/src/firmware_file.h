// FirmwareFile (*.wfz): a header, then one or two parts whose bytes are
// stored with their two 4-bit halves exchanged.
//
// Two-part form: hardware id at 0, kind at 8, part lengths at 12 and 16,
// the parts from 28. One-part form: hardware id at 0, kind at 8, the
// length at 12, the part from 16. The file's size must equal the header
// plus the parts exactly; sizes are worked out in 64 bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zentrac {

inline constexpr std::uint32_t kFirmwareKind = 4;

struct FirmwareImage {
    std::uint32_t hardware_id = 0;
    std::uint32_t kind = 0;
    // The parts in sending order, halves already exchanged back.
    std::vector<std::vector<std::uint8_t>> parts;
};

// Reads the header and checks the size: false for a file shorter than its
// header, of another size than header plus parts, or with a part that is
// empty or longer than one transfer may be. The kind is not checked here.
bool ParseFirmwareFile(std::span<const std::uint8_t> file, int part_count, FirmwareImage& out);

// Exchanges the 4-bit halves of every byte (0x4A becomes 0xA4).
void SwapNibbles(std::span<std::uint8_t> bytes);

} // namespace zentrac
