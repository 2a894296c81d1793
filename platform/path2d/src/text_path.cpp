/*
 * Appends the outlines of characters to a path, scaled from font units to emSize. TextFont::Find
 * picks the face for a code point, the requested family first and then the catalog's fallback.
 * AddString places the glyphs along a baseline, while AddCharacter adds one and returns its
 * bounds.
 */
#include "path2d/text_path.h"

#include "path2d/text_chars.h"

#include <cmath>

namespace qm {

TextFont::TextFont(FontCatalog& catalog, std::string family)
    : catalog_(catalog), family_(std::move(family)), primary_(catalog.FindFamily(family_))
{
}

TextFont::Glyph TextFont::Find(char32_t cp)
{
    // A null outline tells callers to skip the character entirely, without moving the pen; an
    // empty outline still reaches the advance step in AddString.
    if (!primary_ || cp == U'\r' || cp == U'\n' || IsDefaultIgnorable(cp))
        return {};
    GlyphOutliner* face = primary_->HasGlyph(cp) ? primary_ : catalog_.Fallback(cp, family_);
    if (!face)
        return {};
    static const GlyphOutline kNoContours;
    const GlyphOutline& outline = face->Glyph(cp);
    return {IsWhiteSpace(cp) && !outline.IsEmpty() ? &kNoContours : &outline, face->UnitsPerEm()};
}

RectF AddCharacter(Path& path, TextFont& font, char32_t cp, float emSize, PointF origin)
{
    const TextFont::Glyph glyph = font.Find(cp);
    if (!glyph.outline || glyph.outline->IsEmpty())
        return {};
    // At emSize 16 and 2048 units per em the scale is 1/128, so an advance of 1024 units moves the
    // pen by 8.
    const double scale = emSize / glyph.unitsPerEm;
    AddGlyphOutline(path, *glyph.outline, scale, origin.x, origin.y);
    RectF box = GlyphBounds(*glyph.outline, scale);
    box.x += origin.x;
    box.y += origin.y;
    return box;
}

PathStatus AddString(Path& path, FontCatalog& catalog, std::string_view family, std::string_view utf8, float emSize,
                     PointF origin)
{
    TextFont font(catalog, std::string(family));
    if (!font.Valid() || !std::isfinite(emSize) || !(emSize > 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return PathStatus::InvalidParameter;
    // Glyphs are collected in copies and handed over in one step, so a result that FromArrays
    // refuses leaves the path's figures unchanged.
    std::vector<PointF> points(path.Points().begin(), path.Points().end());
    std::vector<std::uint8_t> types(path.Types().begin(), path.Types().end());
    double x = origin.x;
    for (char32_t cp : DecodeUtf8(utf8)) {
        const TextFont::Glyph glyph = font.Find(cp);
        if (!glyph.outline)
            continue;
        const double scale = emSize / glyph.unitsPerEm;
        AppendGlyphFigures(*glyph.outline, scale, x, origin.y, points, types);
        x += glyph.outline->advance * scale;
    }
    return Path::FromArrays(points, types, path, path.GetFillMode());
}

} // namespace qm
