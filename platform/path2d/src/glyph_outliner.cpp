/*
 * Reads glyph outlines from a font file through FreeType and turns them into path figures. The
 * face is opened at one pixel per font unit; an outline is decomposed by callbacks, normalised,
 * measured and kept by code point, and only scaled and placed when it is added to a path. Kept
 * outlines are in font units with y running down. Loading uses the face's single glyph slot, even
 * from const methods, so one reader must not be used by two threads at once.
 */
#include "path2d/glyph_outliner.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

using Contour = GlyphOutline::Contour;
using Segment = GlyphOutline::Segment;

// Font units from 26.6 values at a pixel size of one unit per em unit.
double Units(FT_Pos v) { return static_cast<double>(v) / 64.0; }

// State behind the callbacks' user pointer. x and y hold the current point, which FreeType doesn't
// pass along though LineTo and ConicTo need it.
struct Collector {
    std::vector<Contour> contours;
    double x = 0, y = 0;
};

Collector& Of(void* user) { return *static_cast<Collector*>(user); }

int MoveTo(const FT_Vector* to, void* user)
{
    Collector& c = Of(user);
    c.x = Units(to->x);
    // Font coordinates run up and path coordinates down, so every callback negates y.
    c.y = -Units(to->y);
    c.contours.push_back({c.x, c.y, {}});
    // Zero lets the decomposition go on; any other value would stop it.
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    Collector& c = Of(user);
    Segment s;
    s.x = Units(to->x);
    s.y = -Units(to->y);
    // Lines of no length are left out. Exact comparison works because 26.6 values divided by 64
    // are exact in a double.
    if (!c.contours.empty() && (s.x != c.x || s.y != c.y))
        c.contours.back().segments.push_back(s);
    c.x = s.x;
    c.y = s.y;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    Collector& c = Of(user);
    Segment s{true, Units(c1->x), -Units(c1->y), Units(c2->x), -Units(c2->y), Units(to->x), -Units(to->y)};
    if (!c.contours.empty())
        c.contours.back().segments.push_back(s);
    c.x = s.x;
    c.y = s.y;
    return 0;
}

// Degree elevation: the cubic that traces the quadratic exactly.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    Collector& c = Of(user);
    // Each control point lies two thirds of the way from an end to the quadratic's control. With x
    // from 0 to 60 and the control at 30, they are 20 and 40. c.x and c.y must still be the
    // curve's start here, so they are updated last.
    const double qx = Units(control->x), qy = -Units(control->y);
    const double ex = Units(to->x), ey = -Units(to->y);
    Segment s{true, c.x + 2.0 / 3.0 * (qx - c.x), c.y + 2.0 / 3.0 * (qy - c.y), ex + 2.0 / 3.0 * (qx - ex),
              ey + 2.0 / 3.0 * (qy - ey), ex, ey};
    if (!c.contours.empty())
        c.contours.back().segments.push_back(s);
    c.x = ex;
    c.y = ey;
    return 0;
}

bool EndsOnStart(const Contour& k)
{
    return !k.segments.empty() && k.segments.back().x == k.startX && k.segments.back().y == k.startY;
}

// The same contour run the other way; it must end on its start.
void Reverse(Contour& k)
{
    // Each segment now ends where the one before it ended, and the first ends on the start;
    // control points swap places. Start A with ends B, C, A becomes start A with ends C, B, A.
    std::vector<Segment> reversed;
    reversed.reserve(k.segments.size());
    for (std::size_t i = k.segments.size(); i-- > 0;) {
        const Segment& s = k.segments[i];
        Segment r{s.cubic, s.c2x, s.c2y, s.c1x, s.c1y, k.startX, k.startY};
        if (i > 0) {
            r.x = k.segments[i - 1].x;
            r.y = k.segments[i - 1].y;
        }
        reversed.push_back(r);
    }
    k.segments = std::move(reversed);
}

// Closes each contour explicitly, turns it when asked, then leaves a closing
// line to the close flag. Contours with no segment left are dropped.
void Normalise(std::vector<Contour>& contours, bool reverse)
{
    for (Contour& k : contours) {
        // Reverse keeps the start point, which is right only for a contour that comes back to it,
        // so the closing line is added first.
        if (!k.segments.empty() && !EndsOnStart(k))
            k.segments.push_back({false, 0, 0, 0, 0, k.startX, k.startY});
        if (reverse)
            Reverse(k);
        // The close flag draws this line again. A square A, B, C, D keeps three lines, to B, C and
        // D; a closing cubic has to stay, as the flag draws only a straight line.
        if (EndsOnStart(k) && !k.segments.back().cubic)
            k.segments.pop_back();
    }
    // AppendGlyphFigures relies on each contour having a segment.
    std::erase_if(contours, [](const Contour& k) { return k.segments.empty(); });
}

void Extend(double& lo, double& hi, double v)
{
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

// Extrema of one coordinate of a cubic inside (0, 1).
void CubicExtrema(double p0, double p1, double p2, double p3, double& lo, double& hi)
{
    // a, b and c are the coefficients of a third of the derivative, a t² + b t + c. For 0, 30, 30,
    // 0 they are 0, -60 and 30, so the extremum is at t = 0.5, where the value is 22.5.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    // Roots outside the open interval don't lie on the curve; its two ends are added by
    // TightBounds.
    auto take = [&](double t) {
        if (t > 0 && t < 1)
            Extend(lo, hi, at(t));
    };
    // Without a square term the equation is linear, and dividing by 2a would fail. If b vanishes
    // too, the coordinate changes at a constant rate and has no extremum.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            take(-c / b);
        return;
    }
    const double d = b * b - 4 * a * c;
    // No real root means the coordinate only rises or only falls.
    if (d < 0)
        return;
    const double r = std::sqrt(d);
    take((-b + r) / (2 * a));
    take((-b - r) / (2 * a));
}

// Bounds the curves themselves, not their control points, which can lie well outside.
void TightBounds(GlyphOutline& g)
{
    if (g.contours.empty())
        return;
    // Starting from a real point rather than from zero keeps the origin out of the box. t is the
    // smallest y, since y runs down.
    double l = g.contours[0].startX, r = l, t = g.contours[0].startY, b = t;
    for (const Contour& k : g.contours) {
        double x = k.startX, y = k.startY;
        Extend(l, r, x);
        Extend(t, b, y);
        for (const Segment& s : k.segments) {
            if (s.cubic) {
                CubicExtrema(x, s.c1x, s.c2x, s.x, l, r);
                CubicExtrema(y, s.c1y, s.c2y, s.y, t, b);
            }
            Extend(l, r, s.x);
            Extend(t, b, s.y);
            // The end of this segment is the start of the next, as CubicExtrema needs it.
            x = s.x;
            y = s.y;
        }
    }
    g.left = l;
    g.right = r;
    g.top = t;
    g.bottom = b;
}

FT_Face Face(void* face) { return static_cast<FT_Face>(face); }

} // namespace

// Returns null when the file can't be opened or has no scalable outlines, and frees what it had
// acquired by then. Each reader has a FreeType library of its own.
std::unique_ptr<GlyphOutliner> GlyphOutliner::Open(const std::string& file, long index)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    // One pixel per font unit: outlines come out in exact font units
    // (26.6), with variations applied and hinting left off.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 ||
        FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(face->units_per_EM) * 64, 0, 72, 72) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return std::unique_ptr<GlyphOutliner>(new GlyphOutliner(library, face, file, index));
}

GlyphOutliner::GlyphOutliner(void* library, void* face, std::string file, long index)
    : library_(library), face_(face), file_(std::move(file)), index_(index),
      unitsPerEm_(Face(face)->units_per_EM)
{
}

GlyphOutliner::~GlyphOutliner()
{
    // The face goes first: FT_Done_FreeType also destroys the library's faces, so the other order
    // would release it twice.
    FT_Done_Face(Face(face_));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool GlyphOutliner::HasGlyph(char32_t cp) const
{
    FT_Face face = Face(face_);
    // Index 0 is the missing glyph.
    if (FT_Get_Char_Index(face, cp) != 0)
        return true;
    // Symbol fonts map U+0020..U+00FF at U+F020..U+F0FF.
    return face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL && cp >= 0x20 && cp <= 0xFF &&
           FT_Get_Char_Index(face, cp + 0xF000) != 0;
}

const GlyphOutline& GlyphOutliner::Glyph(char32_t cp)
{
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end())
        return it->second;
    FT_Face face = Face(face_);
    unsigned index = static_cast<unsigned>(FT_Get_Char_Index(face, cp));
    // Must follow the same mapping as HasGlyph: in a symbol font U+0041 is looked up again as
    // U+F041.
    if (index == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL && cp >= 0x20 && cp <= 0xFF)
        index = static_cast<unsigned>(FT_Get_Char_Index(face, cp + 0xF000));
    // A character without a glyph gets an empty outline, not the font's missing-glyph box, and
    // that is cached too.
    GlyphOutline glyph = index != 0 ? Read(index) : GlyphOutline{};
    return glyphs_.emplace(cp, std::move(glyph)).first->second;
}

GlyphOutline GlyphOutliner::Read(unsigned glyphIndex) const
{
    GlyphOutline glyph;
    FT_Face face = Face(face_);
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return glyph;
    // The linear advance is in 16.16 pixels, which here are font units: 67108864 gives 1024. It is
    // set before the contours, so a blank glyph such as a space keeps its width.
    glyph.advance = static_cast<double>(face->glyph->linearHoriAdvance) / 65536.0;
    FT_Outline& outline = face->glyph->outline;
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    Collector collector;
    if (FT_Outline_Decompose(&outline, &funcs, &collector) != 0)
        return glyph;
    // Outer contours clockwise on screen: PostScript outlines run the other way.
    Normalise(collector.contours, FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_POSTSCRIPT);
    glyph.contours = std::move(collector.contours);
    TightBounds(glyph);
    return glyph;
}

void AppendGlyphFigures(const GlyphOutline& glyph, double scale, double originX, double originY,
                        std::vector<PointF>& points, std::vector<std::uint8_t>& types)
{
    auto add = [&](double x, double y, std::uint8_t type) {
        points.push_back({static_cast<float>(originX + x * scale), static_cast<float>(originY + y * scale)});
        types.push_back(type);
    };
    for (const Contour& k : glyph.contours) {
        add(k.startX, k.startY, kPointStart);
        for (const Segment& s : k.segments) {
            if (s.cubic) {
                add(s.c1x, s.c1y, kPointBezier);
                add(s.c2x, s.c2y, kPointBezier);
                add(s.x, s.y, kPointBezier);
            } else {
                add(s.x, s.y, kPointLine);
            }
        }
        // The flag joins the kind of the contour's last point, so types must not be empty here.
        types.back() |= kPointClose;
    }
}

PathStatus AddGlyphOutline(Path& path, const GlyphOutline& glyph, double scale, double originX, double originY)
{
    if (glyph.IsEmpty())
        return PathStatus::Ok;
    // The path is both source and target, so its arrays are copied, extended and then handed back
    // as a whole, with its fill mode kept.
    std::vector<PointF> points(path.Points().begin(), path.Points().end());
    std::vector<std::uint8_t> types(path.Types().begin(), path.Types().end());
    AppendGlyphFigures(glyph, scale, originX, originY, points, types);
    return Path::FromArrays(points, types, path, path.GetFillMode());
}

RectF GlyphBounds(const GlyphOutline& glyph, double scale)
{
    if (glyph.IsEmpty())
        return {};
    // Position, then size, relative to the glyph's origin. With top -1024, bottom 0 and scale
    // 1/128, y is -8 and the height 8.
    return {static_cast<float>(glyph.left * scale), static_cast<float>(glyph.top * scale),
            static_cast<float>((glyph.right - glyph.left) * scale), static_cast<float>((glyph.bottom - glyph.top) * scale)};
}

} // namespace qm
