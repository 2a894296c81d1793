// Characters of a text as the outline layer takes them: UTF-8 decoded by
// code point, with the classes that decide whether a character has a box.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qm {

// Code points of `utf8`; a malformed sequence (bad lead or continuation byte,
// overlong form, surrogate, value above U+10FFFF) becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

// UTF-16 code units of the code points (two above U+FFFF).
std::size_t Utf16Length(const std::vector<char32_t>& codePoints);

// Unicode White_Space; these and CR/LF are laid out with an empty box.
bool IsWhiteSpace(char32_t cp);

// Default_Ignorable_Code_Point (joiners, variation selectors, BOM, ...):
// dropped before layout.
bool IsDefaultIgnorable(char32_t cp);

} // namespace qm
