#include "dxf_pairs.h"

#include <cstring>
#include <limits>

namespace fennick {

namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

bool IsBinaryDxf(std::span<const std::uint8_t> data)
{
    const std::size_t length = sizeof(kBinarySentinel); // the terminating zero is part of the sentinel
    return data.size() >= length && std::memcmp(data.data(), kBinarySentinel, length) == 0;
}

DxfPairReader::DxfPairReader(std::span<const std::uint8_t> data)
    : pos_(reinterpret_cast<const char*>(data.data())), end_(pos_ + data.size())
{
    if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        pos_ += 3;
}

// The next line without its line end; false when no line end is left, the
// rest of the bytes then being passed over.
bool DxfPairReader::NextLine(std::string_view& line)
{
    const char* p = pos_;
    // Both line-end bytes lie below every printable one.
    while (p < end_ && (static_cast<unsigned char>(*p) > '\r' || !IsLineEnd(*p)))
        ++p;
    if (p == end_) {
        pos_ = end_;
        return false;
    }
    line = std::string_view(pos_, static_cast<std::size_t>(p - pos_));
    if (*p == '\r' && p + 1 < end_ && p[1] == '\n')
        ++p;
    pos_ = p + 1;
    return true;
}

// A code line: blanks, an optional sign, one to nine digits, blanks. False
// (the position unchanged) for any other line.
bool DxfPairReader::NextCode(int& code)
{
    const char* p = pos_;
    while (p < end_ && IsBlank(*p))
        ++p;
    bool negative = false;
    if (p < end_ && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    int value = 0;
    const char* digits = p;
    while (p < end_ && static_cast<unsigned>(*p - '0') < 10u && p - digits < 9) {
        value = value * 10 + (*p - '0');
        ++p;
    }
    if (p == digits)
        return false;
    while (p < end_ && IsBlank(*p))
        ++p;
    if (p == end_ || !IsLineEnd(*p))
        return false;
    if (*p == '\r' && p + 1 < end_ && p[1] == '\n')
        ++p;
    pos_ = p + 1;
    code = negative ? -value : value;
    return true;
}

bool DxfPairReader::Next(DxfPair& pair)
{
    if (repeat_) {
        repeat_ = false;
        pair = last_;
        return true;
    }
    haveLast_ = false;
    if (finished_)
        return false;
    std::string_view line;
    int code = 0;
    while (!NextCode(code)) {
        if (!NextLine(line)) {
            finished_ = true;
            return false;
        }
    }
    if (!NextLine(line)) {
        finished_ = true;
        return false;
    }
    last_ = {code, Trim(line)};
    if (code == 0 && last_.value == "EOF") {
        finished_ = true;
        return false;
    }
    haveLast_ = true;
    pair = last_;
    return true;
}

} // namespace fennick
