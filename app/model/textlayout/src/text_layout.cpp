/*
 * Turns a text into outline shapes grouped around a point. The text is decoded and checked for
 * length, and each character is looked up once in the font. A first pass over the glyphs found
 * measures the line at a trial em size, from which the real em size follows by proportion. A
 * second pass sets the glyphs from left to right and cuts them into shapes on a local list. That
 * list is chained and centred before it reaches the caller's list, so an early return leaves the
 * output untouched.
 */
#include "textlayout/text_layout.h"

#include "path2d/text_chars.h"
#include "path2d/text_path.h"
#include "shape/shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Character {
    const qm::GlyphOutline* outline = nullptr; // null: an empty box
    double unitsPerEm = 1;
};

// The characters to lay out: default-ignorables dropped, white space,
// line breaks and code points no font has left without an outline.
std::vector<Character> Characters(qm::TextFont& font, const std::vector<char32_t>& text)
{
    std::vector<Character> out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (qm::IsDefaultIgnorable(cp))
            continue;
        const qm::TextFont::Glyph g = font.Find(cp);
        // A character that is not drawn stays in the row as a box of zero width, so it still adds
        // its spacing.
        const bool drawn = g.outline && !g.outline->IsEmpty() && !qm::IsWhiteSpace(cp);
        out.push_back({drawn ? g.outline : nullptr, g.unitsPerEm});
    }
    return out;
}

// Height of the one-line layout at em size 100; glyphs move only along x,
// so it is the span of their boxes' tops and bottoms.
double HeightAtEm100(const std::vector<Character>& chars)
{
    double top = 0, bottom = 0;
    bool any = false;
    for (const Character& c : chars) {
        if (!c.outline)
            continue;
        // Scaled per glyph, because a fallback font may have other units per em than its
        // neighbours.
        const double s = 100.0 / c.unitsPerEm;
        // The first outline sets both ends. Starting from 0 would count the baseline in: a box
        // from -80 to -30 would measure 80 instead of 50.
        top = any ? std::min(top, c.outline->top * s) : c.outline->top * s;
        bottom = any ? std::max(bottom, c.outline->bottom * s) : c.outline->bottom * s;
        any = true;
    }
    return any ? bottom - top : 0.0;
}

} // namespace

TextSettings InitialTextSettings(qm::FontCatalog& catalog)
{
    TextSettings settings;
    if (!catalog.FindFamily(settings.fontName)) {
        std::string resolved = catalog.ResolveFamily(settings.fontName);
        if (!resolved.empty())
            settings.fontName = std::move(resolved);
    }
    return settings;
}

void SplitPathIntoShapes(const qm::Path& path, CShapeList& list)
{
    const auto points = path.Points();
    const auto types = path.Types();
    for (const qm::FigureSpan& f : path.Figures()) {
        qm::Path figure(qm::FillMode::Alternate);
        // A figure that FromArrays refuses makes no shape, so the list may grow by less than the
        // figure count.
        if (qm::Path::FromArrays(points.subspan(f.first, f.count), types.subspan(f.first, f.count), figure) ==
            qm::PathStatus::Ok)
            list.AddTail(new CShape(figure));
    }
}

void ChainShapeStarts(CShapeList& list)
{
    const qm::RectF box = list.GetBoundsF();
    qm::PointF p{box.x, box.y};
    for (POSITION pos = list.GetHeadPosition(); pos;)
        p = CShapeList::GetNext(pos)->FindNodeNear(p.x, p.y);
}

std::size_t LayoutTextShapes(qm::FontCatalog& catalog, const TextSettings& settings, qm::PointF centre,
                             CShapeList& out)
{
    const std::vector<char32_t> text = qm::DecodeUtf8(settings.content);
    if (qm::Utf16Length(text) > kTextMaxUnits)
        return 0;
    return LayoutCodePoints(catalog, settings, text, centre, out);
}

std::size_t LayoutCodePoints(qm::FontCatalog& catalog, const TextSettings& settings, const std::vector<char32_t>& text,
                             qm::PointF centre, CShapeList& out)
{
    // A centre that is not finite is refused too, since it would spread to every coordinate
    // through the final offset.
    if (!std::isfinite(settings.fontHeight) || !(settings.fontHeight > 0) || !std::isfinite(settings.fontSpace) ||
        !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return 0;
    qm::TextFont font(catalog, settings.fontName);
    if (!font.Valid())
        return 0;
    const std::vector<Character> chars = Characters(font, text);
    const double h100 = HeightAtEm100(chars);
    if (!(h100 > 0))
        return 0;
    // Height grows in proportion to em size: if the line is 80 high at em 100, a fontHeight of 100
    // needs em 125.
    const double em = settings.fontHeight * 100.0 / h100;

    CShapeList shapes;
    qm::Path working;
    double x = 0, previousWidth = 0;
    for (const Character& c : chars) {
        const double scale = em / c.unitsPerEm;
        const double bx = c.outline ? c.outline->left * scale : 0.0;
        const double bw = c.outline ? (c.outline->right - c.outline->left) * scale : 0.0;
        // With widths 40 and 60 and a fontSpace of 10 the gap is 5 + 10 = 15. The first character
        // gets a gap as well, which the centring cancels.
        const double gap = (bw + previousWidth) * 0.05 + settings.fontSpace;
        if (c.outline) {
            working.Reset();
            // Taking off bx puts the left edge of the box, not the glyph's origin, at x + gap.
            qm::AddGlyphOutline(working, *c.outline, scale, gap + x - bx, 0.0);
            SplitPathIntoShapes(working, shapes);
        }
        x += bw + gap;
        previousWidth = bw;
    }
    if (shapes.IsEmpty())
        return 0;
    ChainShapeStarts(shapes);
    const qm::RectF box = shapes.GetBoundsF();
    shapes.OffsetAll(centre.x - (box.x + box.width / 2), centre.y - (box.y + box.height / 2));
    // Counted on the local list, because `out` may already hold other shapes.
    const std::size_t count = shapes.GetCount();
    out.AddTailList(&shapes);
    return count;
}
