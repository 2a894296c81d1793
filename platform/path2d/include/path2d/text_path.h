// Text as path figures: a family's primary face with per-character
// fallback, and the string and single-character adds of the path layer.
#pragma once

#include "path2d/font_catalog.h"
#include "path2d/path.h"

#include <string>
#include <string_view>

namespace qm {

class TextFont {
public:
    // Valid() is false when no font has the family.
    TextFont(FontCatalog& catalog, std::string family);
    bool Valid() const { return primary_ != nullptr; }

    struct Glyph {
        const GlyphOutline* outline = nullptr; // null: no box, no advance
        double unitsPerEm = 1;
    };
    // The glyph of a code point from the primary face, else from the
    // fallback. CR, LF, default-ignorables and code points no font maps
    // have none; white space keeps its advance but no contours.
    Glyph Find(char32_t cp);

private:
    FontCatalog& catalog_;
    std::string family_;
    GlyphOutliner* primary_ = nullptr;
};

// Adds the character's contours at em size `emSize`, its origin (on the
// baseline) at `origin`, and returns its tight box ((0, 0, 0, 0) when it has
// no outline, as for white space).
RectF AddCharacter(Path& path, TextFont& font, char32_t cp, float emSize, PointF origin);

// Adds a UTF-8 string as one line on the baseline through `origin`, each
// character placed by the advances of those before it. An unknown family or
// a non-positive or non-finite em size changes nothing and gives
// InvalidParameter.
PathStatus AddString(Path& path, FontCatalog& catalog, std::string_view family, std::string_view utf8, float emSize,
                     PointF origin);

} // namespace qm
