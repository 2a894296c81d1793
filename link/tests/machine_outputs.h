// The outputs a machine export may write, each set to a value no reply
// gives, so a test sees exactly which ones an export wrote.
#pragma once

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "test_hex.h"
#include "zentrac/zentrac.h"

namespace ztest {

inline constexpr double kUntouchedDouble = -7777.125;
inline constexpr std::int32_t kUntouchedInt = 0x5A5A5A5A;
inline constexpr std::uint8_t kUntouchedByte = 0xA5;
inline constexpr std::uint16_t kUntouchedShort = 0xA5A5;
inline constexpr char kUntouchedChar = '#';

// The outputs an export may write, all set to values no reply gives.
struct Outputs {
    // Four places against the simulator's usual three axes: an export that writes one value too
    // many shows up as d3 or i3.
    double d[4];
    std::int32_t i[4];
    std::uint8_t b[4];
    std::uint16_t s[2];
    char text[16];
    AxisStateRecord record;

    Outputs()
    {
        std::fill(std::begin(d), std::end(d), kUntouchedDouble);
        std::fill(std::begin(i), std::end(i), kUntouchedInt);
        std::fill(std::begin(b), std::end(b), kUntouchedByte);
        std::fill(std::begin(s), std::end(s), kUntouchedShort);
        std::fill(std::begin(text), std::end(text), kUntouchedChar);
        // Fills the padding bytes as well, so the byte-wise check in changed() finds an unwritten
        // record unchanged throughout.
        std::memset(&record, kUntouchedByte, sizeof record);
    }

    // The outputs that changed, as "d0=1.5 b1=2 ..."; empty when none did.
    std::string changed() const
    {
        std::vector<std::string> items;
        char item[64];
        for (int k = 0; k < 4; ++k) {
            // Compares bits, so whatever differs from the marker counts as written, NaN included.
            if (std::memcmp(&d[k], &kUntouchedDouble, sizeof(double)) != 0) {
                std::snprintf(item, sizeof item, "d%d=%g", k, d[k]);
                items.emplace_back(item);
            }
        }
        for (int k = 0; k < 4; ++k) {
            if (i[k] != kUntouchedInt) {
                std::snprintf(item, sizeof item, "i%d=%" PRId32, k, i[k]);
                items.emplace_back(item);
            }
        }
        for (int k = 0; k < 4; ++k) {
            if (b[k] != kUntouchedByte) {
                std::snprintf(item, sizeof item, "b%d=%u", k, b[k]);
                items.emplace_back(item);
            }
        }
        for (int k = 0; k < 2; ++k) {
            if (s[k] != kUntouchedShort) {
                std::snprintf(item, sizeof item, "s%d=%u", k, s[k]);
                items.emplace_back(item);
            }
        }
        const auto* r = reinterpret_cast<const std::uint8_t*>(&record);
        if (std::any_of(r, r + sizeof record, [](std::uint8_t v) { return v != kUntouchedByte; }))
            items.push_back("record=" + hex({r, sizeof record}));
        // Only the trailing markers are trimmed, so the zero byte of a text stays visible: "AB"
        // with its zero byte gives "text=41 42 00". A written '#' at the very end would be taken
        // for untouched.
        std::size_t last = sizeof text;
        while (last > 0 && text[last - 1] == kUntouchedChar)
            --last;
        if (last > 0)
            items.push_back("text=" + hex({reinterpret_cast<const std::uint8_t*>(text), last}));
        // The order is fixed (d, i, b, s, record, text) with one space between items, which lets
        // tests compare the whole string. An export that writes one output too many then fails the
        // comparison, even if the expected ones are right.
        std::string out;
        for (const auto& it : items)
            out += (out.empty() ? "" : " ") + it;
        return out;
    }
};

} // namespace ztest
