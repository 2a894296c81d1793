// Glyph outlines of one opened font face, as path figures.
//
// Outlines are read unhinted at the em square (units per em), so they scale
// linearly; y points down and the glyph origin (on the baseline) is (0, 0).
// Each contour is one closed figure: quadratic segments are raised to
// cubics exactly, cubic (CFF) segments are kept, a closing line back to the
// start is left to the close flag, and outer contours run clockwise on
// screen whatever the font format.
#pragma once

#include "path2d/path.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

// One glyph in font units (y down), relative to its origin.
struct GlyphOutline {
    struct Segment {
        bool cubic = false;
        double c1x = 0, c1y = 0, c2x = 0, c2y = 0; // controls of a cubic
        double x = 0, y = 0;                       // end point
    };
    struct Contour {
        double startX = 0, startY = 0;
        std::vector<Segment> segments;
    };
    std::vector<Contour> contours;
    // Tight box of the curves (cubic extrema); empty glyphs have all zero.
    double left = 0, top = 0, right = 0, bottom = 0;
    double advance = 0;

    bool IsEmpty() const { return contours.empty(); }
};

class GlyphOutliner {
public:
    // Opens face `index` of `file` (the index also carries a named instance
    // in its high 16 bits). Null when FreeType cannot open it as a scalable
    // face.
    static std::unique_ptr<GlyphOutliner> Open(const std::string& file, long index);
    ~GlyphOutliner();
    GlyphOutliner(const GlyphOutliner&) = delete;
    GlyphOutliner& operator=(const GlyphOutliner&) = delete;

    const std::string& File() const { return file_; }
    long Index() const { return index_; }
    double UnitsPerEm() const { return unitsPerEm_; }

    // True when the face maps the code point to a glyph other than .notdef.
    bool HasGlyph(char32_t cp) const;
    // The outline of the code point's glyph, read once; an empty outline for
    // an unmapped code point or an unreadable glyph.
    const GlyphOutline& Glyph(char32_t cp);

private:
    GlyphOutliner(void* library, void* face, std::string file, long index);
    GlyphOutline Read(unsigned glyphIndex) const;

    void* library_ = nullptr; // FT_Library, one per face
    void* face_ = nullptr;    // FT_Face
    std::string file_;
    long index_ = 0;
    double unitsPerEm_ = 1000;
    std::unordered_map<char32_t, GlyphOutline> glyphs_;
};

// Appends the glyph's contours to `path` as closed figures, font units times
// `scale` (em size / units per em), with the glyph origin at (originX, originY).
PathStatus AddGlyphOutline(Path& path, const GlyphOutline& glyph, double scale, double originX, double originY);

// The same figures appended to point and type arrays.
void AppendGlyphFigures(const GlyphOutline& glyph, double scale, double originX, double originY,
                        std::vector<PointF>& points, std::vector<std::uint8_t>& types);

// Tight box of a glyph drawn at scale `scale` with its origin at (0, 0).
RectF GlyphBounds(const GlyphOutline& glyph, double scale);

} // namespace qm
