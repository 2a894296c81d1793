/*
 * Reads the size fields of a JPEG-2000 header and refuses a file whose claimed tiles or samples
 * are out of proportion to its length. check_jpeg2000_budget finds the codestream at byte 0 or
 * through seek_codestream_box, then reads the size marker field by field with big-endian helpers.
 * The position of the Source carries over from one step to the next, so the order of the reads is
 * part of the logic. After a failure the source stays where reading stopped.
 */
#include "jpeg2000_budget_p.h"

#include "pixels_p.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace qm::image::detail {
namespace {

constexpr std::uint32_t kJp2Codestream = 0x6A703263; // "jp2c"
constexpr int kMaxBoxes = 64;                        // top-level boxes searched for it

bool read_u16(Source& s, std::uint32_t& v)
{
    std::uint8_t b[2];
    if (!s.read_exact(b, 2))
        return false;
    // The high byte comes first: 0xFF then 0x51 gives 0xFF51. The value is left untouched when the
    // read fails.
    v = (std::uint32_t{b[0]} << 8) | b[1];
    return true;
}

bool read_u32(Source& s, std::uint32_t& v)
{
    std::uint8_t b[4];
    if (!s.read_exact(b, 4))
        return false;
    v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    return true;
}

bool read_u64(Source& s, std::uint64_t& v)
{
    std::uint32_t hi = 0, lo = 0;
    if (!read_u32(s, hi) || !read_u32(s, lo))
        return false;
    v = (std::uint64_t{hi} << 32) | lo;
    return true;
}

// Moves the source to the contents of the JP2 file's codestream box.
bool seek_codestream_box(Source& s)
{
    std::uint64_t at = 0;
    // Here at is the start of a box, and the box limit bounds the number of seeks in a file made
    // of many tiny boxes.
    for (int i = 0; i < kMaxBoxes && at < s.size(); ++i) {
        std::uint32_t length = 0, type = 0;
        if (!s.seek(at) || !read_u32(s, length) || !read_u32(s, type))
            return false;
        std::uint64_t box = length;
        std::uint64_t header = 8;
        // A length of 1 means that the real length follows as 64 bits, which makes the header 8 +
        // 8 = 16 bytes long.
        if (length == 1) {
            if (!read_u64(s, box))
                return false;
            header = 16;
        }
        // Tested before the length, because the codestream box may be the last one and have length
        // 0, meaning it runs to the end of the file. The source already stands just behind the
        // header.
        if (type == kJp2Codestream)
            return true;
        // No box can follow one of length 0, and one shorter than its own header is malformed. The
        // last test keeps at within the file, so the addition below cannot wrap.
        if (length == 0 || box < header || box > s.size() - at)
            return false;
        at += box;
    }
    return false;
}

// Rounds up and needs b above 0: 1000 over tiles of 256 is (1000 + 255) / 256 = 4. Arguments that
// fit 32 bits cannot overflow the sum.
std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Positions on the reference grid: the image covers x0 up to but not including x1, and the tiles
// are laid out from tile_x0.
struct Siz {
    std::uint32_t x1 = 0, y1 = 0, x0 = 0, y0 = 0;
    std::uint32_t tile_w = 0, tile_h = 0, tile_x0 = 0, tile_y0 = 0;
    std::uint32_t components = 0;
};

LoadStatus corrupt(const std::string& what) { return failure(ImageError::Corrupt, "JPEG-2000: " + what); }

LoadStatus too_large(const std::string& what) { return failure(ImageError::TooLarge, "JPEG-2000: " + what); }

} // namespace

LoadStatus check_jpeg2000_budget(Source& source, const ImageLimits& limits)
{
    std::uint8_t soc[2] = {};
    if (!source.seek(0) || !source.read_exact(soc, 2))
        return corrupt("the file ends before the codestream");
    // In a JP2 file the first two bytes belong to a box length, so soc is read again from the
    // start of the box contents.
    if (!(soc[0] == 0xFF && soc[1] == 0x4F) && (!seek_codestream_box(source) || !source.read_exact(soc, 2)))
        return corrupt("no codestream box");
    std::uint32_t marker = 0, length = 0, capabilities = 0;
    Siz siz;
    if (!(soc[0] == 0xFF && soc[1] == 0x4F) || !read_u16(source, marker) || marker != 0xFF51)
        return corrupt("the codestream does not start with its size marker");
    if (!read_u16(source, length) || !read_u16(source, capabilities) || !read_u32(source, siz.x1) ||
        !read_u32(source, siz.y1) || !read_u32(source, siz.x0) || !read_u32(source, siz.y0) ||
        !read_u32(source, siz.tile_w) || !read_u32(source, siz.tile_h) || !read_u32(source, siz.tile_x0) ||
        !read_u32(source, siz.tile_y0) || !read_u16(source, siz.components))
        return corrupt("the size marker is cut short");
    // The length counts itself and the fixed fields, 38 bytes, plus 3 for each component, so 3
    // components need 47. The order tile_x0 <= x0 < x1 keeps the subtractions below from wrapping
    // and makes both tile counts at least 1, so they can be divisors.
    if (siz.x1 <= siz.x0 || siz.y1 <= siz.y0 || siz.tile_w == 0 || siz.tile_h == 0 || siz.tile_x0 > siz.x0 ||
        siz.tile_y0 > siz.y0 || siz.components == 0 || length != 38 + 3 * siz.components)
        return corrupt("the size marker is inconsistent");

    // Each tile and component takes at least a byte of a whole file; the
    // allowances keep small files with a few tiles, or of one plain colour,
    // readable.
    const std::uint64_t across = ceil_div(siz.x1 - siz.tile_x0, siz.tile_w);
    const std::uint64_t down = ceil_div(siz.y1 - siz.tile_y0, siz.tile_h);
    // The division tests whether the product could overflow; the + 1 avoids dividing by 0 for an
    // empty source.
    const std::uint64_t budget = limits.tile_components_per_byte > UINT64_MAX / (source.size() + 1)
                                     ? UINT64_MAX - limits.tile_component_allowance
                                     : source.size() * limits.tile_components_per_byte;
    const std::uint64_t allowed = budget + std::min(limits.tile_component_allowance, UINT64_MAX - budget);
    // Dividing the limit avoids an overflowing product. With 100 allowed, 5 x 4 tiles of 3
    // components pass, as 5 <= 100 / 4 and 20 <= 100 / 3; the second product is formed only after
    // the first test has bounded it.
    if (across > allowed / down || across * down > allowed / siz.components)
        return too_large(std::to_string(across) + " x " + std::to_string(down) + " tiles of " +
                         std::to_string(siz.components) + " components are too many for a file of " +
                         std::to_string(source.size()) + " bytes");
    std::uint64_t samples = 0; // saturates
    for (std::uint32_t c = 0; c < siz.components; ++c) {
        std::uint8_t sampling[3] = {};
        if (!source.read_exact(sampling, 3))
            return corrupt("the size marker is cut short");
        if (sampling[1] == 0 || sampling[2] == 0)
            return corrupt("component " + std::to_string(c) + " has a subsampling of 0");
        // Counts the grid positions that are multiples of the step: from 5 to 12 with step 2 this
        // is 6 - 3 = 3, namely 6, 8 and 10.
        const std::uint64_t w = ceil_div(siz.x1, sampling[1]) - ceil_div(siz.x0, sampling[1]);
        const std::uint64_t h = ceil_div(siz.y1, sampling[2]) - ceil_div(siz.y0, sampling[2]);
        if (w > limits.max_side || h > limits.max_side || w * h > limits.max_pixels)
            return too_large("component " + std::to_string(c) + " of " + std::to_string(w) + " x " +
                             std::to_string(h) + " pixels is too large");
        samples = w * h > UINT64_MAX - samples ? UINT64_MAX : samples + w * h;
    }
    const std::uint64_t sample_budget = limits.samples_per_byte > UINT64_MAX / (source.size() + 1)
                                            ? UINT64_MAX
                                            : source.size() * limits.samples_per_byte;
    // The difference is compared, as adding the allowance to the budget could overflow.
    if (samples > sample_budget && samples - sample_budget > limits.sample_allowance)
        return too_large(std::to_string(samples) + " samples are too many for a file of " +
                         std::to_string(source.size()) + " bytes");
    if (!source.seek(0))
        return corrupt("cannot go back to the start of the file");
    return {};
}

} // namespace qm::image::detail
