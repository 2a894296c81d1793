// The fonts of a fontconfig configuration: the family list, family lookup,
// per-character fallback and the opened faces, cached.
#pragma once

#include "path2d/glyph_outliner.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

class FontCatalog {
public:
    // Holds a reference on `config`; null means fontconfig's current one.
    // `language` (for example "en" or "zh-cn") chooses localised family
    // names and the forms fallback prefers.
    FontCatalog(FcConfig* config, std::string language);
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // Language tag of a UI language number: "zh-cn" for 1, else "en".
    static std::string LanguageTag(int uiLanguage);

    // Families of the outline, scalable fonts: each font's names in the
    // language when it has them, else the English ones; deduplicated without
    // regard to case, sorted. Read again when fontconfig reports a change.
    const std::vector<std::string>& Families();

    // The regular face of the family, or the one nearest it; null when no
    // font has a family name equal to `family` (case aside).
    GlyphOutliner* FindFamily(std::string_view family);

    // The first outline face fontconfig sorts for (family, language, code
    // point) that maps the code point; null when none does.
    GlyphOutliner* Fallback(char32_t cp, std::string_view family);

    // The family fontconfig gives for a name (never empty while any font is
    // configured): the name itself when a font has it.
    std::string ResolveFamily(std::string_view family);

    // Opened once per file and index; null when the face cannot be opened.
    GlyphOutliner* OpenFace(const std::string& file, long index);

private:
    FcPattern* RegularPattern(std::string_view family, const char* language) const;

    FcConfig* config_ = nullptr;
    std::string language_;
    bool listed_ = false;
    std::vector<std::string> families_;
    std::unordered_map<std::string, GlyphOutliner*> byFamily_;
    std::map<std::pair<std::string, char32_t>, GlyphOutliner*> fallback_;
    std::map<std::pair<std::string, long>, std::unique_ptr<GlyphOutliner>> faces_;
};

// Case-insensitive equality of two family names (ASCII case folding).
bool SameFamilyName(std::string_view a, std::string_view b);

} // namespace qm
