// Table and entity names of a DXF file decoded to UTF-8: through the
// drawing's code page ($DWGCODEPAGE) before AC1021, as UTF-8 from AC1021 on;
// \U+XXXX escapes become their characters. Bytes that cannot be decoded are
// kept as they are.
#pragma once

#include <string>
#include <string_view>

namespace fennick {

class DxfNameDecoder {
public:
    DxfNameDecoder() = default;
    ~DxfNameDecoder();
    DxfNameDecoder(const DxfNameDecoder&) = delete;
    DxfNameDecoder& operator=(const DxfNameDecoder&) = delete;

    // The $ACADVER value (for example "AC1015") and the $DWGCODEPAGE value
    // (for example "ANSI_1252"); before either is set, AC1014 and ANSI_1252.
    void SetVersion(std::string_view version);
    void SetCodePage(std::string_view codePage);

    std::string Decode(std::string_view raw);

private:
    void CloseConverter();
    std::string FromCodePage(std::string_view raw);

    bool utf8_ = false;
    std::string charset_ = "CP1252";
    void* converter_ = nullptr; // iconv_t, opened on first use
    bool converterFailed_ = false;
};

// The iconv name of a $DWGCODEPAGE value: ANSI_n and DOSn become CPn,
// ISO8859-n becomes ISO-8859-n; other values give CP1252.
std::string CharsetOfCodePage(std::string_view codePage);

// Replaces every \U+XXXX (four hex digits) by the character's UTF-8 bytes.
std::string DecodeUnicodeEscapes(std::string_view text);

} // namespace fennick
