/*
 * Turns raw names from the file into UTF-8. Decode returns plain ASCII without a backslash at
 * once; other text first goes through the code page converter, unless the version set says it is
 * UTF-8 already, and then has its escapes replaced. The iconv converter is opened on first use and
 * kept until the character set changes, so the version and code page have to be set before the
 * names they apply to are decoded.
 */
#include "dxf_names.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace fennick {

namespace {

bool NeedsDecoding(std::string_view raw)
{
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\')
            return true;
    return false;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Three bytes are enough because the caller passes at most four hex digits, so cp stays within
// 0xFFFF. For example, 0xE9 gives C3 A9.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// Upper-casing first makes the match ignore case: "ansi_1251" gives "CP1251". A prefix with no
// digits after it, such as "DOS", falls through to the default.
std::string CharsetOfCodePage(std::string_view codePage)
{
    const std::string page = Upper(codePage);
    const std::string_view p = page;
    if (p.starts_with("ANSI_") && AllDigits(p.substr(5)))
        return "CP" + std::string(p.substr(5));
    if (p.starts_with("DOS") && AllDigits(p.substr(3)))
        return "CP" + std::string(p.substr(3));
    if (p.starts_with("ISO8859-") && AllDigits(p.substr(8)))
        return "ISO-8859-" + std::string(p.substr(8));
    return "CP1252";
}

std::string DecodeUnicodeEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape takes seven characters, so one cut off by the end of the text is copied as it
        // stands.
        if (text[i] == '\\' && i + 7 <= text.size() && text.compare(i, 3, "\\U+") == 0) {
            std::uint32_t cp = 0;
            bool hex = true;
            for (std::size_t k = i + 3; k < i + 7; ++k) {
                const int v = HexValue(text[k]);
                hex = hex && v >= 0;
                cp = cp * 16 + static_cast<std::uint32_t>(v < 0 ? 0 : v);
            }
            // Zero and the surrogate range have no character to write, so such an escape stays in
            // the text, as does one with a bad digit.
            if (hex && cp != 0 && (cp < 0xD800 || cp > 0xDFFF)) {
                AppendUtf8(out, cp);
                // The loop's own increment adds the seventh character.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

DxfNameDecoder::~DxfNameDecoder()
{
    CloseConverter();
}

// Clearing the failure flag as well lets the next character set be tried even if the last one
// could not be opened.
void DxfNameDecoder::CloseConverter()
{
    if (converter_ != nullptr)
        iconv_close(static_cast<iconv_t>(converter_));
    converter_ = nullptr;
    converterFailed_ = false;
}

// With the length fixed at six and the tail all digits, comparing as text orders versions by
// number: "AC1015" lies below "AC1021". Any other value turns UTF-8 off.
void DxfNameDecoder::SetVersion(std::string_view version)
{
    // ACnnnn: from AC1021 on, names are UTF-8.
    utf8_ = version.size() == 6 && version.starts_with("AC") && AllDigits(version.substr(2)) && version >= "AC1021";
}

void DxfNameDecoder::SetCodePage(std::string_view codePage)
{
    std::string charset = CharsetOfCodePage(codePage);
    if (charset != charset_) {
        CloseConverter();
        charset_ = std::move(charset);
    }
}

std::string DxfNameDecoder::FromCodePage(std::string_view raw)
{
    // A failed open is remembered, so iconv_open is not tried again for each name; until the
    // character set changes, names then come back as raw bytes.
    if (converter_ == nullptr && !converterFailed_) {
        iconv_t cd = iconv_open("UTF-8", charset_.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1))
            converterFailed_ = true;
        else
            converter_ = cd;
    }
    if (converter_ == nullptr)
        return std::string(raw);
    auto cd = static_cast<iconv_t>(converter_);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        // iconv advances the input and output pointers itself. E2BIG only means that the buffer is
        // full: its bytes are appended and the loop goes on with the rest.
        const std::size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte the code page cannot decode (or a cut-off sequence) is kept.
            out += *in;
            ++in;
            --inLeft;
            // Puts the converter back in its initial state, so that the failed sequence does not
            // affect the bytes after it.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string DxfNameDecoder::Decode(std::string_view raw)
{
    if (!NeedsDecoding(raw))
        return std::string(raw);
    // The code page goes first because in some double-byte code pages a character's second byte
    // can equal a backslash, which must not be taken for the start of an escape.
    const std::string text = utf8_ ? std::string(raw) : FromCodePage(raw);
    return DecodeUnicodeEscapes(text);
}

} // namespace fennick
