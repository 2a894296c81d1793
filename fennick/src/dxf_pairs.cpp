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

// A group code: optional sign and digits, nothing else but blanks.
bool ParseCode(std::string_view line, int& code)
{
    line = Trim(line);
    bool negative = false;
    if (!line.empty() && (line.front() == '-' || line.front() == '+')) {
        negative = line.front() == '-';
        line.remove_prefix(1);
    }
    if (line.empty() || line.size() > 9)
        return false;
    int value = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    code = negative ? -value : value;
    return true;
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
    while (p < end_ && *p != '\n' && *p != '\r')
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
    do {
        if (!NextLine(line)) {
            finished_ = true;
            return false;
        }
    } while (!ParseCode(line, code));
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
