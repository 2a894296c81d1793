// Decoding of language-file text to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qm::language {

bool IsValidUtf8(std::string_view bytes);

// Converts GBK bytes to UTF-8; a byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view bytes);

} // namespace qm::language
