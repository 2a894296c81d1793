/*
 * Checks UTF-8 decoding, UTF-16 length and two character classes against fixed tables. The
 * decoding rows pair input bytes with the code points they must give, where malformed input
 * becomes U+FFFD and decoding goes on after it.
 */
#include "path2d/text_chars.h"

#include <gtest/gtest.h>

namespace {

TEST(DecodeUtf8, CodePointsAndMalformedSequences)
{
    struct Row {
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // In the second row C3 A9 gives (3 << 6) | 0x29 = 0xE9. The malformed rows also fix how many
    // replacements come out: two for C0 80, but one for the whole of E0 80 80.
    const Row rows[] = {
        {"Ab", {U'A', U'b'}},
        {"\xC3\xA9\xE4\xB8\xAD", {0xE9, 0x4E2D}},
        {"\xF0\x9F\x98\x80x", {0x1F600, U'x'}}, // one code point beyond the basic plane
        {"\x80", {0xFFFD}},                      // lone continuation byte
        {"\xC0\x80", {0xFFFD, 0xFFFD}},          // overlong lead
        {"\xE0\x80\x80", {0xFFFD}},              // overlong form
        {"\xED\xA0\x80", {0xFFFD}},              // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD}},          // above U+10FFFF
        {"\xE4\xB8", {0xFFFD}},                  // truncated at the end
        {"\xE4\xB8z", {0xFFFD, U'z'}},           // broken by a new character
    };
    for (const Row& r : rows)
        EXPECT_EQ(qm::DecodeUtf8(r.bytes), r.expected) << testing::PrintToString(r.bytes);
}

TEST(Utf16Length, TwoUnitsBeyondTheBasicPlane)
{
    // 'a' and U+4E2D take one unit each and U+1F600 a surrogate pair, so 1 + 1 + 2 = 4.
    EXPECT_EQ(qm::Utf16Length({U'a', 0x4E2D, 0x1F600}), 4u);
    EXPECT_EQ(qm::Utf16Length({}), 0u);
}

TEST(CharacterClasses, WhiteSpaceAndIgnorables)
{
    for (char32_t cp : {U' ', U'\t', U'\r', U'\n', char32_t(0xA0), char32_t(0x3000), char32_t(0x2009)})
        EXPECT_TRUE(qm::IsWhiteSpace(cp)) << std::hex << unsigned(cp);
    for (char32_t cp : {U'a', char32_t(0x200B), char32_t(0x4E2D)})
        EXPECT_FALSE(qm::IsWhiteSpace(cp)) << std::hex << unsigned(cp);
    for (char32_t cp : {char32_t(0x200D), char32_t(0x200C), char32_t(0xFE0F), char32_t(0xFEFF), char32_t(0xE0100)})
        EXPECT_TRUE(qm::IsDefaultIgnorable(cp)) << std::hex << unsigned(cp);
    for (char32_t cp : {U'a', U' ', char32_t(0x4E2D)})
        EXPECT_FALSE(qm::IsDefaultIgnorable(cp)) << std::hex << unsigned(cp);
}

} // namespace
