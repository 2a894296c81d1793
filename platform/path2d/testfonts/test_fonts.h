// A fontconfig configuration of exactly three fonts, so that outline
// results do not depend on the machine's fonts: DejaVu Sans (TrueType),
// FreeSans (CFF) and WenQuanYi Micro Hei (TrueType collection, CJK).
#pragma once

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qm::testfonts {

inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const kFreeSans = "/usr/share/fonts/opentype/freefont/FreeSans.otf";
inline const char* const kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

inline std::vector<std::string> Files() { return {kDejaVuSans, kFreeSans, kWenQuanYi}; }

// The files that are missing (the packages are listed in scripts/packages.txt).
inline std::vector<std::string> MissingFiles()
{
    std::vector<std::string> missing;
    for (const std::string& f : Files())
        if (!std::filesystem::is_regular_file(f))
            missing.push_back(f);
    return missing;
}

// A new configuration holding the three files (the caller destroys it);
// null when one of them cannot be added.
inline FcConfig* MakeConfig()
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    for (const std::string& f : Files()) {
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(f.c_str()))) {
            FcConfigDestroy(config);
            return nullptr;
        }
    }
    return config;
}

} // namespace qm::testfonts
