/*
 * Maps the first three letters of an extension, in lower case, to a format by searching a fixed
 * table. Shorter text is compared whole, and a leading dot would count as a letter, so ".png"
 * finds nothing.
 */
#include "image/image.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace qm::image {

std::optional<ImageFormat> format_for_extension(std::string_view extension)
{
    std::string key;
    // The cast matters because tolower is undefined for negative values other than EOF.
    for (char c : extension.substr(0, 3))
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    static constexpr std::array<std::pair<std::string_view, ImageFormat>, 13> table{{
        {"bmp", ImageFormat::Bmp},
        {"gif", ImageFormat::Gif},
        {"jpg", ImageFormat::Jpeg},
        {"jpe", ImageFormat::Jpeg},
        {"jfi", ImageFormat::Jpeg},
        {"png", ImageFormat::Png},
        {"tif", ImageFormat::Tiff},
        {"mng", ImageFormat::Mng},
        {"jng", ImageFormat::Jng},
        {"jp2", ImageFormat::Jpeg2000},
        {"j2k", ImageFormat::Jpeg2000},
        {"jpc", ImageFormat::Jpeg2000},
        {"j2c", ImageFormat::Jpeg2000},
    }};
    for (const auto& [name, format] : table) {
        if (key == name)
            return format;
    }
    return std::nullopt;
}

} // namespace qm::image
