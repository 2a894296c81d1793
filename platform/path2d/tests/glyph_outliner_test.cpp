/*
 * Checks glyph outlines and the text built from them: contour counts, closed and valid figures,
 * direction, bounds and advance. GlyphPath leaves an outline in font units by default, and the
 * sign of SignedArea tells which way a figure runs. The string tests scale by text size over units
 * per em and compare glyphs placed in a string with each other or with the same glyph drawn alone.
 * In both units y points down and the baseline is zero, so ink above it is negative.
 */
#include "font_fixture.h"
#include "path2d/text_chars.h"
#include "path2d/text_path.h"

#include <cmath>

namespace {

using qm::Path;
using qm::PointF;

const char* const kFamilies[] = {"DejaVu Sans", "FreeSans", "WenQuanYi Micro Hei"};

Path GlyphPath(qm::GlyphOutliner& face, char32_t cp, double scale = 1.0)
{
    Path p;
    EXPECT_EQ(qm::AddGlyphOutline(p, face.Glyph(cp), scale, 0, 0), qm::PathStatus::Ok);
    return p;
}

// Twice the signed area of a flattened figure; positive runs clockwise on
// screen (y down).
double SignedArea(const Path& path, const qm::FigureSpan& f)
{
    // Copies the figure into a path of its own, so Flatten leaves the caller's path alone, then
    // sums cross products. The square (0, 0), (10, 0), (10, 10), (0, 10) gives 0 + 100 + 100 + 0 =
    // 200, twice its area and positive.
    Path one;
    const auto pts = path.Points().subspan(f.first, f.count);
    const auto types = path.Types().subspan(f.first, f.count);
    EXPECT_EQ(Path::FromArrays(pts, types, one), qm::PathStatus::Ok);
    one.Flatten(0.5f);
    const auto q = one.Points();
    double a = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const PointF& p0 = q[i];
        // The wrap supplies the closing edge; where the last point already repeats the first, that
        // edge adds zero.
        const PointF& p1 = q[(i + 1) % q.size()];
        a += double(p0.x) * p1.y - double(p1.x) * p0.y;
    }
    return a;
}

TEST_F(FontTest, ContourCounts)
{
    REQUIRE_CATALOG();
    struct Row {
        const char* family;
        char32_t cp;
        std::size_t contours;
    };
    // Holes count as contours too: B has one outline and two counters, while i has a stem and a
    // dot.
    const Row rows[] = {
        {"DejaVu Sans", U'o', 2}, {"DejaVu Sans", U'B', 3}, {"DejaVu Sans", U'i', 2}, {"DejaVu Sans", U'8', 3},
        {"FreeSans", U'o', 2},    {"FreeSans", U'B', 3},    {"FreeSans", U'i', 2},    {"FreeSans", U'8', 3},
        {"WenQuanYi Micro Hei", 0x4E2D, 3},
    };
    for (const Row& r : rows) {
        const Path p = GlyphPath(Face(r.family), r.cp);
        EXPECT_EQ(p.Figures().size(), r.contours) << r.family << " U+" << std::hex << unsigned(r.cp);
    }
}

TEST_F(FontTest, FiguresAreClosedValidAndFreeOfClosingLines)
{
    REQUIRE_CATALOG();
    const auto text = qm::DecodeUtf8("Text Quillmark 0123456789 @&%$ ÄÖÜßéø «»€ 中文字");
    for (const char* family : kFamilies) {
        qm::GlyphOutliner& face = Face(family);
        for (char32_t cp : text) {
            // Characters the family does not map are skipped, such as the Han ones in DejaVu Sans.
            if (!face.HasGlyph(cp))
                continue;
            const Path p = GlyphPath(face, cp);
            const auto pts = p.Points();
            const auto types = p.Types();
            ASSERT_EQ(qm::ValidatePathArrays(pts, types), qm::PathStatus::Ok) << family << " U+" << std::hex << unsigned(cp);
            for (const qm::FigureSpan& f : p.Figures()) {
                SCOPED_TRACE(testing::Message() << family << " U+" << std::hex << unsigned(cp));
                EXPECT_TRUE(f.closed);
                ASSERT_GE(f.count, 2u);
                const std::size_t last = f.first + f.count - 1;
                // The close flag already stands for the line back to the start, so a line point
                // there would leave a closing edge of no length. A curve may still end on the
                // start.
                EXPECT_FALSE(qm::PointKind(types[last]) == qm::kPointLine && pts[last] == pts[f.first])
                    << "closing line point repeats the start";
                // Begins one past the first point, since pts[i - 1] would otherwise belong to the
                // figure before or lie outside the array. Only lines are compared, as a curve's
                // control point may coincide with its neighbour.
                for (std::size_t i = f.first + 1; i <= last; ++i) {
                    if (qm::PointKind(types[i]) == qm::kPointLine) {
                        EXPECT_FALSE(pts[i] == pts[i - 1]) << "zero-length line at " << i;
                    }
                }
            }
        }
    }
}

TEST_F(FontTest, OuterContoursRunClockwiseInTrueTypeAndCff)
{
    REQUIRE_CATALOG();
    for (const char* family : {"DejaVu Sans", "FreeSans"}) {
        const Path p = GlyphPath(Face(family), U'O');
        const auto figures = p.Figures();
        ASSERT_EQ(figures.size(), 2u) << family;
        const double a = SignedArea(p, figures[0]), b = SignedArea(p, figures[1]);
        // Picks the outer contour by size, not by position, so the order of contours in the font
        // does not matter.
        const double outer = std::fabs(a) > std::fabs(b) ? a : b, inner = std::fabs(a) > std::fabs(b) ? b : a;
        EXPECT_GT(outer, 0) << family << ": outer contour clockwise on screen";
        EXPECT_LT(inner, 0) << family << ": counter the other way";
    }
}

TEST_F(FontTest, BoundsAreTightAndYPointsDown)
{
    REQUIRE_CATALOG();
    for (const char* family : kFamilies) {
        qm::GlyphOutliner& face = Face(family);
        for (char32_t cp : {U'O', U'g', U'S'}) {
            const qm::GlyphOutline& g = face.Glyph(cp);
            Path fine = GlyphPath(face, cp);
            // Must be taken before Flatten, while the path still holds its control points. These
            // can reach beyond the curve, so the tight box only has to lie within this one and
            // need not equal it.
            const qm::RectF controls = fine.GetBounds();
            fine.Flatten(0.001f);
            const qm::RectF curve = fine.GetBounds();
            const qm::RectF tight = qm::GlyphBounds(g, 1.0);
            SCOPED_TRACE(testing::Message() << family << " " << char(cp));
            EXPECT_NEAR(tight.x, curve.x, 0.002);
            EXPECT_NEAR(tight.y, curve.y, 0.002);
            EXPECT_NEAR(tight.right(), curve.right(), 0.002);
            EXPECT_NEAR(tight.bottom(), curve.bottom(), 0.002);
            EXPECT_LE(controls.y, tight.y);
            EXPECT_GE(controls.bottom(), tight.bottom());
            EXPECT_LT(tight.y, 0) << "ink above the baseline has negative y";
        }
        EXPECT_GT(face.Glyph(U'g').bottom, 0) << family << ": the descender lies below the baseline";
    }
}

TEST_F(FontTest, StringsAdvanceOnOneBaseline)
{
    REQUIRE_CATALOG();
    for (const char* family : {"DejaVu Sans", "FreeSans"}) {
        Path p;
        ASSERT_EQ(qm::AddString(p, *catalog, family, "HH", 50.0f, {10, 20}), qm::PathStatus::Ok);
        const auto figures = p.Figures();
        ASSERT_EQ(figures.size(), 2u) << family;
        qm::GlyphOutliner& face = Face(family);
        // Converts font units to text units: an advance of 1024 in an em of 2048 would give 25 at
        // size 50.
        const double advance = face.Glyph(U'H').advance * 50.0 / face.UnitsPerEm();
        ASSERT_EQ(figures[0].count, figures[1].count);
        for (std::size_t i = 0; i < figures[0].count; ++i) {
            const PointF a = p.Points()[figures[0].first + i], b = p.Points()[figures[1].first + i];
            // The two x values are rounded to float at different positions and need a tolerance; y
            // has the same baseline for both and must match exactly.
            EXPECT_NEAR(b.x - a.x, advance, 1e-4) << family;
            EXPECT_EQ(a.y, b.y) << family;
        }
    }
}

TEST_F(FontTest, FallbackGlyphsShareTheEmAndBaseline)
{
    REQUIRE_CATALOG();
    Path mixed, alone;
    ASSERT_EQ(qm::AddString(mixed, *catalog, "DejaVu Sans", "A中", 100.0f, {0, 0}), qm::PathStatus::Ok);
    ASSERT_EQ(qm::AddString(alone, *catalog, "WenQuanYi Micro Hei", "中", 100.0f, {0, 0}), qm::PathStatus::Ok);
    qm::GlyphOutliner& dejavu = Face("DejaVu Sans");
    const auto a = dejavu.Glyph(U'A');
    const float shift = static_cast<float>(a.advance * 100.0 / dejavu.UnitsPerEm());
    ASSERT_FALSE(a.IsEmpty());
    // If DejaVu Sans had this glyph, no fallback would take place and the comparison below would
    // test nothing.
    ASSERT_FALSE(dejavu.HasGlyph(0x4E2D)) << "the fixture needs a fallback";
    const auto figures = mixed.Figures();
    ASSERT_EQ(figures.size(), alone.Figures().size() + a.contours.size());
    // The contours of A come first, so the figure at this index is the first of the fallback
    // glyph.
    const std::size_t first = figures[a.contours.size()].first;
    ASSERT_EQ(mixed.PointCount() - first, alone.PointCount());
    for (std::size_t i = 0; i < alone.PointCount(); ++i) {
        EXPECT_NEAR(mixed.Points()[first + i].x, alone.Points()[i].x + shift, 1e-3);
        EXPECT_EQ(mixed.Points()[first + i].y, alone.Points()[i].y);
    }
}

TEST_F(FontTest, UnmappedCodePointsAndUnknownFamiliesAddNothing)
{
    REQUIRE_CATALOG();
    Path p;
    // Having nothing to draw is no error: the status is Ok and the path stays empty, whereas an
    // unknown family or a NaN size is refused.
    EXPECT_EQ(qm::AddString(p, *catalog, "DejaVu Sans", "\xF4\x8F\xBF\xBD \r\n\xE2\x80\x8D", 100.0f, {0, 0}),
              qm::PathStatus::Ok);
    EXPECT_TRUE(p.IsEmpty()) << "no .notdef box";
    EXPECT_EQ(qm::AddString(p, *catalog, "No Such Family", "A", 100.0f, {0, 0}), qm::PathStatus::InvalidParameter);
    EXPECT_EQ(qm::AddString(p, *catalog, "DejaVu Sans", "A", std::nanf(""), {0, 0}), qm::PathStatus::InvalidParameter);
    EXPECT_TRUE(p.IsEmpty());
    qm::TextFont font(*catalog, "DejaVu Sans");
    // The result is the default rectangle, not one of zero size placed at (5, 5).
    EXPECT_EQ(qm::AddCharacter(p, font, U' ', 100.0f, {5, 5}), qm::RectF{});
    EXPECT_EQ(qm::AddCharacter(p, font, 0x10FFFD, 100.0f, {5, 5}), qm::RectF{});
    EXPECT_TRUE(p.IsEmpty());
}

TEST_F(FontTest, CharactersBeyondTheBasicPlaneAreOneGlyph)
{
    REQUIRE_CATALOG();
    qm::GlyphOutliner& dejavu = Face("DejaVu Sans");
    const char32_t cp = 0x10300; // OLD ITALIC LETTER A
    ASSERT_TRUE(dejavu.HasGlyph(cp));
    Path p;
    ASSERT_EQ(qm::AddString(p, *catalog, "DejaVu Sans", "\xF0\x90\x8C\x80", 100.0f, {0, 0}), qm::PathStatus::Ok);
    // Matching the contour count of the single glyph shows that the four bytes were read as one
    // character.
    EXPECT_EQ(p.Figures().size(), dejavu.Glyph(cp).contours.size());
    EXPECT_FALSE(p.IsEmpty());
}

} // namespace
