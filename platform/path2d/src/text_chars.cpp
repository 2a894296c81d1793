/*
 * Decodes UTF-8 into code points and classifies them for text layout. Malformed input does not
 * stop decoding: a bad sequence becomes one U+FFFD and reading goes on after the bytes it used.
 * The classifiers look a code point up in small tables of inclusive ranges.
 */
#include "path2d/text_chars.h"

#include <array>
#include <span>
#include <utility>

namespace qm {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool InRanges(char32_t cp, std::span<const std::pair<char32_t, char32_t>> ranges)
{
    for (const auto& [lo, hi] : ranges)
        if (cp >= lo && cp <= hi)
            return true;
    return false;
}

// Length of the sequence a lead byte opens and its payload bits; 0 for a bad lead.
int SequenceLength(unsigned char lead, char32_t& value)
{
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only open overlong forms of ASCII, so they count as bad leads.
    if (lead >= 0xC2 && lead <= 0xDF) {
        value = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        value = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        value = lead & 0x07;
        return 4;
    }
    return 0;
}

// Indexed by sequence length: the smallest value that needs that many bytes.
constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};

} // namespace

std::vector<char32_t> DecodeUtf8(std::string_view utf8)
{
    std::vector<char32_t> out;
    // Each byte yields at most one code point, so this is enough for the whole result.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t value = 0;
        const int length = SequenceLength(static_cast<unsigned char>(utf8[i]), value);
        if (length == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        for (; taken < length && i + taken < utf8.size(); ++taken) {
            const auto c = static_cast<unsigned char>(utf8[i + taken]);
            // The byte that breaks the sequence is not consumed, as it may start the next
            // character. E2 82 41 gives one U+FFFD for the first two bytes and then 'A'.
            if ((c & 0xC0) != 0x80)
                break;
            value = (value << 6) | (c & 0x3F);
        }
        i += static_cast<std::size_t>(taken);
        const bool whole = taken == length;
        // Rejects cut-off and overlong sequences, surrogates and values past the Unicode limit. E0
        // 80 80 decodes to 0, below the 0x800 that three bytes require.
        const bool valid = whole && value >= kMinimum[length] && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        out.push_back(valid ? value : kReplacement);
    }
    return out;
}

std::size_t Utf16Length(const std::vector<char32_t>& codePoints)
{
    std::size_t units = 0;
    // Code points above 0xFFFF take a surrogate pair.
    for (char32_t cp : codePoints)
        units += cp > 0xFFFF ? 2 : 1;
    return units;
}

bool IsWhiteSpace(char32_t cp)
{
    static constexpr std::array<std::pair<char32_t, char32_t>, 10> kRanges{{
        {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
        {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
    }};
    return InRanges(cp, kRanges);
}

bool IsDefaultIgnorable(char32_t cp)
{
    static constexpr std::array<std::pair<char32_t, char32_t>, 17> kRanges{{
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    }};
    return InRanges(cp, kRanges);
}

} // namespace qm
