/*
 * Checks whether bytes are well-formed UTF-8 and converts GBK text to UTF-8 through iconv. The
 * language table converts a file's texts only when the file fails the check. Bad bytes do not stop
 * a conversion: they are replaced one at a time, and when iconv offers no converter the input
 * comes back unchanged.
 */
#include "language/text_decoding.h"

#include <cerrno>
#include <iconv.h>

namespace qm::language {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Owns the iconv descriptor. Copying is barred because two owners would close the same descriptor
// twice.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // A sequence takes extra + 1 bytes from i on; one cut off by the end of the input is
        // refused here, before the loop could read past it.
        if (bytes.size() - i <= extra)
            return false;
        // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes.
        unsigned code = c & (0x3Fu >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (t & 0x3Fu);
        }
        // Overlong forms, surrogates and codes past U+10FFFF are refused. The bytes C0 80, for
        // example, decode to 0, which is below the two-byte minimum of 0x80.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string GbkToUtf8(std::string_view bytes)
{
    Converter converter("UTF-8", "GBK");
    if (!converter.ok())
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    char buffer[1024];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // A full buffer is no error: iconv has already advanced `in` and `inLeft`, so the next
        // round goes on from there.
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // Invalid or incomplete sequence: replace one byte and go on.
        out += kReplacement;
        // iconv stops at the start of the bad sequence, so stepping over one byte is what keeps
        // the loop from meeting the same error forever.
        ++in;
        --inLeft;
        ::iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace qm::language
