// The text tool's model side: its settings, and the layout that turns a
// text into one closed outline shape per glyph contour.
#pragma once

#include "path2d/font_catalog.h"
#include "path2d/path.h"
#include "shape/shape_list.h"

#include <cstddef>
#include <string>
#include <vector>

// Kept while the program runs; not stored in any file.
struct TextSettings {
    std::string fontName = "Arial";
    std::string content = "Text"; // UTF-8; line breaks are CR LF
    float fontHeight = 100.0f;    // device units
    float fontSpace = 0.0f;       // device units between glyph boxes
};

// The settings a run starts with: "Arial" when a font has that family,
// else the family fontconfig gives for it.
TextSettings InitialTextSettings(qm::FontCatalog& catalog);

// Longest text, in UTF-16 code units.
inline constexpr std::size_t kTextMaxUnits = 253;

// One new shape per figure of `path`, appended to `list` in figure order.
void SplitPathIntoShapes(const qm::Path& path, CShapeList& list);

// Starting from the top-left corner of the list's bounds, makes every shape
// in turn begin at its node nearest to where the one before ends.
void ChainShapeStarts(CShapeList& list);

// Lays the text out on one line, character by character: the space between
// neighbouring glyph boxes is 5 % of the sum of their widths plus
// fontSpace; all glyphs share one baseline and one em size, chosen so that
// the whole outline is fontHeight high. The shapes are chained once and
// centred on `centre`, then appended to `out` (the caller owns them).
// Returns their number: 0, and nothing added, for an unknown family, a
// text over kTextMaxUnits, a height or spacing that is not a finite number
// (or a height not above 0), or a text without outlines.
std::size_t LayoutTextShapes(qm::FontCatalog& catalog, const TextSettings& settings, qm::PointF centre,
                             CShapeList& out);

// The same layout for decoded code points, without the length limit.
std::size_t LayoutCodePoints(qm::FontCatalog& catalog, const TextSettings& settings, const std::vector<char32_t>& text,
                             qm::PointF centre, CShapeList& out);
