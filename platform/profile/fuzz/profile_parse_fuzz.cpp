// Parsing any bytes and writing them back gives the same bytes; lookups and a
// write on the parsed document stay within it.
#include "profile/profile_document.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qm::ProfileDocument doc = qm::ProfileDocument::Parse(bytes);
    if (doc.Serialize() != bytes)
        std::abort();
    (void)doc.Get("SoftInfo", "IfPreview");
    (void)doc.SectionLines("SoftInfo");
    if (!doc.Set("SoftInfo", "IfPreview", "0") || doc.Get("SoftInfo", "IfPreview") != "0")
        std::abort();
    return 0;
}
