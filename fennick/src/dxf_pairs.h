// The group pairs of a text DXF file: a code line and a value line each.
// Lines end at LF, CR LF or a lone CR; a UTF-8 byte-order mark at the start
// is skipped. Values are views into the file's bytes, trimmed of blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fennick {

struct DxfPair {
    int code = 0;
    std::string_view value;
};

// True when the bytes start with the sentinel of the binary form of DXF.
bool IsBinaryDxf(std::span<const std::uint8_t> data);

class DxfPairReader {
public:
    explicit DxfPairReader(std::span<const std::uint8_t> data);

    // The next pair; false at the end of the bytes or after the pair (0, EOF).
    // A code line that is not an integer is passed over and the line after
    // it read as a code line. A last pair whose value line has no line end
    // is not returned.
    bool Next(DxfPair& pair);

    // Makes the next call of Next return the pair last returned once more;
    // nothing after a call of Next that returned false.
    void Unread() { repeat_ = haveLast_; }

private:
    bool NextLine(std::string_view& line);
    bool NextCode(int& code);

    const char* pos_;
    const char* end_;
    DxfPair last_;
    bool repeat_ = false;
    bool haveLast_ = false;
    bool finished_ = false;
};

} // namespace fennick
