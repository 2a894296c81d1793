/*
 * Finds installed fonts through Fontconfig and hands out glyph readers for them. A family name
 * becomes a pattern for a regular, upright face; Fontconfig sorts its fonts by closeness to that
 * pattern, and the first one that passes the checks is opened. Opened faces are kept by file and
 * index, answers by lower-cased name, and null answers are kept as well. The face cache owns the
 * readers, so callers get plain pointers they must not delete.
 */
#include "path2d/font_catalog.h"

#include <algorithm>
#include <cctype>

namespace qm {
namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    // char may be signed and std::tolower takes no negative value but EOF, so each byte goes
    // through unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* AsText(const FcChar8* s) { return reinterpret_cast<const char*>(s); }
const FcChar8* AsFc(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// A pattern that doesn't state FC_OUTLINE counts as having no outlines.
bool IsOutline(const FcPattern* font)
{
    FcBool outline = FcFalse;
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

bool HasFamily(const FcPattern* font, std::string_view family)
{
    FcChar8* name = nullptr;
    // A font can carry several family names, such as one per language; the loop ends when index i
    // is past the last.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (SameFamilyName(AsText(name), family))
            return true;
    return false;
}

// The font's family names in `language`, else in English, else all of them.
std::vector<std::string> NamesOf(const FcPattern* font, const std::string& language)
{
    std::vector<std::string> local, english, all;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        FcChar8* lang = nullptr;
        // FC_FAMILYLANG runs parallel to FC_FAMILY, so the same i gives the name's language. The
        // match is exact: "zh-tw" is not taken for "zh-cn".
        const std::string tag = FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch ? Lower(AsText(lang)) : "";
        all.emplace_back(AsText(name));
        if (tag == language)
            local.emplace_back(AsText(name));
        else if (tag == "en")
            english.emplace_back(AsText(name));
    }
    return !local.empty() ? local : !english.empty() ? english : all;
}

} // namespace

// Comparing sizes first keeps std::equal from reading past the end of b.
bool SameFamilyName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Takes a reference of its own on the configuration, given back in the destructor. The language is
// lower-cased because NamesOf compares it with lower-cased tags.
FontCatalog::FontCatalog(FcConfig* config, std::string language)
    : config_(FcConfigReference(config)), language_(Lower(language))
{
}

FontCatalog::~FontCatalog()
{
    if (config_)
        FcConfigDestroy(config_);
}

std::string FontCatalog::LanguageTag(int uiLanguage) { return uiLanguage == 1 ? "zh-cn" : "en"; }

// The returned list is a member that a later call may rebuild, so references to its elements don't
// outlast that call.
const std::vector<std::string>& FontCatalog::Families()
{
    if (listed_ && FcConfigUptoDate(config_))
        return families_;
    listed_ = true;
    // Cached answers go with the list, as they may no longer hold for the changed fonts. faces_ is
    // left alone, so pointers already handed out stay valid.
    families_.clear();
    byFamily_.clear();
    fallback_.clear();
    PatternPtr pattern(FcPatternBuild(nullptr, FC_OUTLINE, FcTypeBool, FcTrue, FC_SCALABLE, FcTypeBool, FcTrue,
                                      static_cast<char*>(nullptr)));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, static_cast<char*>(nullptr));
    FontSetPtr fonts(pattern && objects ? FcFontList(config_, pattern.get(), objects) : nullptr);
    if (objects)
        FcObjectSetDestroy(objects);
    if (!fonts)
        return families_;
    // "Arial" and "ARIAL" share a key and yield one entry. The map also puts the families in order
    // of their lower-case names.
    std::map<std::string, std::string> unique; // lower-case name -> first spelling
    // Moving from name is fine here: Lower(name) has made its copy before emplace runs, and
    // std::move alone moves nothing.
    for (int i = 0; i < fonts->nfont; ++i)
        for (std::string& name : NamesOf(fonts->fonts[i], language_))
            unique.emplace(Lower(name), std::move(name));
    for (auto& entry : unique)
        families_.push_back(std::move(entry.second));
    return families_;
}

// The caller owns the returned pattern. A language makes the later sort favour fonts that support
// it.
FcPattern* FontCatalog::RegularPattern(std::string_view family, const char* language) const
{
    // A string_view need not end in a null character, which Fontconfig's strings must.
    const std::string name(family);
    FcPattern* p = FcPatternCreate();
    if (!p)
        return nullptr;
    FcPatternAddString(p, FC_FAMILY, AsFc(name.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(p, FC_WIDTH, FC_WIDTH_NORMAL);
    if (language)
        FcPatternAddString(p, FC_LANG, AsFc(language));
    // Fontconfig expects both substitutions before sorting or matching, the configured rules ahead
    // of the defaults.
    FcConfigSubstitute(config_, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}

GlyphOutliner* FontCatalog::FindFamily(std::string_view family)
{
    const std::string key = Lower(family);
    // A stored null means an earlier search failed, and is returned without searching again.
    if (auto it = byFamily_.find(key); it != byFamily_.end())
        return it->second;
    GlyphOutliner* found = nullptr;
    PatternPtr pattern(RegularPattern(family, nullptr));
    FcResult result = FcResultNoMatch;
    // FcFalse keeps fonts that add no new characters; trimming could drop the very family asked
    // for.
    FontSetPtr sorted(pattern ? FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result) : nullptr);
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        // The sorted list also holds substitutes, so HasFamily has to reject fonts of other
        // families. The file string belongs to the font set; OpenFace copies it.
        const FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        if (!IsOutline(font) || !HasFamily(font, family) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        found = OpenFace(AsText(file), index);
    }
    byFamily_.emplace(key, found);
    return found;
}

GlyphOutliner* FontCatalog::Fallback(char32_t cp, std::string_view family)
{
    const auto key = std::make_pair(Lower(family), cp);
    if (auto it = fallback_.find(key); it != fallback_.end())
        return it->second;
    GlyphOutliner* found = nullptr;
    PatternPtr pattern(RegularPattern(family, language_.c_str()));
    FcCharSet* wanted = FcCharSetCreate();
    if (pattern && wanted && FcCharSetAddChar(wanted, cp)) {
        // With the character in the pattern, the sort puts fonts that cover it forward, but it
        // doesn't leave out the others, hence the coverage check below.
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
        FcResult result = FcResultNoMatch;
        FontSetPtr sorted(FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result));
        for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
            const FcPattern* font = sorted->fonts[i];
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (!IsOutline(font) || FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, cp) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            GlyphOutliner* face = OpenFace(AsText(file), index);
            // The opened face has the last word, since it is the one that must supply the glyph.
            if (face && face->HasGlyph(cp))
                found = face;
        }
    }
    // The pattern holds its own reference to the set, so this one is released separately.
    if (wanted)
        FcCharSetDestroy(wanted);
    fallback_.emplace(key, found);
    return found;
}

// Gives back the caller's spelling when the closest match has that family, otherwise the first
// name of the substitute, and an empty string when nothing matches.
std::string FontCatalog::ResolveFamily(std::string_view family)
{
    PatternPtr pattern(RegularPattern(family, nullptr));
    FcResult result = FcResultNoMatch;
    PatternPtr match(pattern ? FcFontMatch(config_, pattern.get(), &result) : nullptr);
    if (!match)
        return {};
    if (HasFamily(match.get(), family))
        return std::string(family);
    FcChar8* name = nullptr;
    return FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch ? std::string(AsText(name)) : std::string();
}

GlyphOutliner* FontCatalog::OpenFace(const std::string& file, long index)
{
    const auto key = std::make_pair(file, index);
    auto it = faces_.find(key);
    // A failed open is stored as null too, so a bad file is tried once.
    if (it == faces_.end())
        it = faces_.emplace(key, GlyphOutliner::Open(file, index)).first;
    return it->second.get();
}

} // namespace qm
