/*
 * Runs the text layout on a catalogue of test fonts and checks the shapes it makes. The fixture
 * owns the catalogue, the settings and the resulting shapes; its Layout helper empties the list
 * and lays out one text, so each check sees the last call only. Sizes and positions are measured
 * on finely flattened curves, while the chaining tests compare points, areas and bounds before and
 * after a call. The remaining tests cover spacing, fallback glyphs, refused input and the initial
 * settings.
 */
#include "textlayout/text_layout.h"

#include "path2d/font_catalog.h"
#include "path2d/text_path.h"
#include "shape/shape.h"
#include "test_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using qm::PointF;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Missing fonts are reported without stopping, so that all of them are named; a null
        // configuration ends the test before its body runs.
        for (const std::string& f : qm::testfonts::MissingFiles())
            ADD_FAILURE() << "missing test font " << f;
        FcConfig* config = qm::testfonts::MakeConfig();
        ASSERT_NE(config, nullptr);
        catalog = std::make_unique<qm::FontCatalog>(config, "en");
        FcConfigDestroy(config);
        settings.fontName = "DejaVu Sans";
    }
    // The layout leaves its shapes to the caller, so the fixture has to delete them.
    void TearDown() override { shapes.DeleteAll(); }

    // The default centre is off the origin with two different coordinates, so a missing or swapped
    // offset would show.
    std::size_t Layout(const std::string& text, PointF centre = {37.5f, -120.0f})
    {
        shapes.DeleteAll();
        settings.content = text;
        return LayoutTextShapes(*catalog, settings, centre, shapes);
    }

    std::vector<CShape*> Members() const
    {
        std::vector<CShape*> out;
        for (POSITION p = shapes.GetHeadPosition(); p;)
            out.push_back(CShapeList::GetNext(p));
        return out;
    }

    // The box of the curves, flattened finely.
    qm::RectF TightBox() const
    {
        qm::RectF box;
        bool any = false;
        for (CShape* s : Members()) {
            qm::Path flat = s->GetPath();
            flat.Flatten(qm::Path::kMinFlatness);
            const qm::RectF b = flat.GetBounds();
            // The first box is taken whole; merging it with the default box would pull the
            // default's position into the result.
            if (!any) {
                box = b;
                any = true;
                continue;
            }
            const float l = std::min(box.x, b.x), t = std::min(box.y, b.y);
            const float r = std::max(box.right(), b.right()), btm = std::max(box.bottom(), b.bottom());
            box = {l, t, r - l, btm - t};
        }
        return box;
    }

    std::unique_ptr<qm::FontCatalog> catalog;
    TextSettings settings;
    CShapeList shapes;
};

bool HasZeroLengthSegment(const qm::Path& path)
{
    const auto p = path.Points();
    const auto t = path.Types();
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (qm::PointKind(t[i]) == qm::kPointLine && p[i] == p[i - 1])
            return true;
        // a cubic whose controls and end sit on its anchor
        if (qm::PointKind(t[i]) == qm::kPointBezier && i + 2 < p.size() && p[i - 1] == p[i] && p[i] == p[i + 1] &&
            p[i + 1] == p[i + 2])
            return true;
    }
    // The closing edge runs from the last point to the first. When the last point ends a line on
    // the first point, that edge has no length; a curve ending there is a normal way to close.
    return !p.empty() && qm::PointKind(t.back()) == qm::kPointLine && p.back() == p.front();
}

TEST_F(TextLayoutTest, TextAtTheInitialHeightIsCentredAndOneShapePerContour)
{
    ASSERT_EQ(Layout("Text"), 5u) << "T 1, e 2, x 1, t 1";
    const qm::RectF box = TightBox();
    EXPECT_NEAR(box.height, 100.0, 0.001);
    EXPECT_NEAR(box.x + box.width / 2, 37.5, 0.001);
    EXPECT_NEAR(box.y + box.height / 2, -120.0, 0.001);
    for (CShape* s : Members()) {
        EXPECT_EQ(s->IsClosed(), 1);
        EXPECT_EQ(s->GetPath().Figures().size(), 1u);
        EXPECT_FALSE(HasZeroLengthSegment(s->GetPath())) << "shape " << s->GetId();
    }
}

TEST_F(TextLayoutTest, ChainingStartsEachContourNearThePreviousOneAndKeepsItsOutline)
{
    ASSERT_EQ(Layout("Text"), 5u);
    const std::vector<CShape*> members = Members();
    // Chaining again from the same place finds every start already chosen.
    std::vector<std::vector<PointF>> before;
    // The points are copied, because chaining may rewrite the paths they belong to.
    for (CShape* s : members)
        before.emplace_back(s->GetPath().Points().begin(), s->GetPath().Points().end());
    ChainShapeStarts(shapes);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto now = members[i]->GetPath().Points();
        EXPECT_EQ(std::vector<PointF>(now.begin(), now.end()), before[i]) << "shape " << i;
    }
    for (std::size_t i = 1; i < members.size(); ++i) {
        // A closed contour ends where it begins, so the first point of the previous shape is also
        // its end.
        const PointF from = members[i - 1]->GetPath().Points()[0];
        const PointF start = members[i]->GetPath().Points()[0];
        auto d2 = [&](PointF q) { return (q.x - from.x) * (q.x - from.x) + (q.y - from.y) * (q.y - from.y); };
        float best = d2(start);
        const auto pts = members[i]->GetPath().Points();
        const auto types = members[i]->GetPath().Types();
        // Picks out the nodes and skips the controls. For a start, one curve and one line the runs
        // are 0, 1, 2, 3, 0, so points 0, 3 and 4 are compared.
        int run = 0;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            run = qm::PointKind(types[k]) == qm::kPointBezier ? run + 1 : 0;
            if (run % 3 == 0)
                best = std::min(best, d2(pts[k]));
        }
        // A start less than one unit away also passes, even when another node is nearer; d2 is a
        // squared distance.
        EXPECT_TRUE(d2(start) <= best || d2(start) < 1.0f) << "shape " << i;
    }
}

// Signed area by the cross products of neighbouring points, with the index wrapping round to close
// the outline. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; walked the other way
// it gives -1, so a reversed contour would show.
double Area(const qm::Path& path)
{
    qm::Path flat = path;
    flat.Flatten(0.01f);
    const auto q = flat.Points();
    double a = 0;
    for (std::size_t i = 0; i < q.size(); ++i)
        a += double(q[i].x) * q[(i + 1) % q.size()].y - double(q[(i + 1) % q.size()].x) * q[i].y;
    return a / 2;
}

TEST_F(TextLayoutTest, ChainingTurnsContoursWithoutChangingThem)
{
    qm::Path glyphs;
    ASSERT_EQ(qm::AddString(glyphs, *catalog, "DejaVu Sans", "Text 8gB", 100.0f, {0, 0}), qm::PathStatus::Ok);
    SplitPathIntoShapes(glyphs, shapes);
    // Equal counts show that no figure was refused, so the lists below cover every contour.
    ASSERT_EQ(shapes.GetCount(), glyphs.Figures().size());
    std::vector<double> areas;
    std::vector<qm::RectF> boxes;
    std::vector<std::size_t> counts;
    for (CShape* s : Members()) {
        areas.push_back(Area(s->GetPath()));
        boxes.push_back(s->GetBoundsF());
        counts.push_back(s->GetPath().PointCount());
    }
    ChainShapeStarts(shapes);
    const std::vector<CShape*> members = Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        const qm::Path& p = members[i]->GetPath();
        // The tolerance is relative because contours differ much in size, and the areas may be
        // negative, hence fabs.
        EXPECT_NEAR(Area(p), areas[i], 1e-3 * std::fabs(areas[i])) << "shape " << i;
        EXPECT_NEAR(members[i]->GetBoundsF().x, boxes[i].x, 1e-3) << "shape " << i;
        EXPECT_NEAR(members[i]->GetBoundsF().bottom(), boxes[i].bottom(), 1e-3) << "shape " << i;
        // One more point is allowed for a closing line that has to be written out. A curve from A
        // to B closed by an implied line has 4 points; begun at B it is B, the line to A, then the
        // curve back to B, which makes 5.
        EXPECT_LE(p.PointCount(), counts[i] + 1) << "shape " << i;
        EXPECT_FALSE(HasZeroLengthSegment(p)) << "shape " << i;
        EXPECT_EQ(qm::ValidatePathArrays(p.Points(), p.Types()), qm::PathStatus::Ok);
    }
}

TEST_F(TextLayoutTest, LineBreaksKeepTheHeightAndAddTwoSpacings)
{
    settings.fontSpace = 10.0f;
    ASSERT_GT(Layout("AB"), 0u);
    const qm::RectF oneLine = TightBox();
    ASSERT_GT(Layout("A\r\nB"), 0u);
    const qm::RectF broken = TightBox();
    EXPECT_NEAR(broken.height, 100.0, 0.001) << "measured on the laid-out line";
    EXPECT_NEAR(broken.height, oneLine.height, 0.001);
    // Between A and B there is one gap without the break and three with it. The empty boxes have
    // no width, so the 5 % shares add up to the same amount and only two more spacings of 10
    // remain.
    EXPECT_NEAR(broken.width - oneLine.width, 20.0, 0.002);
    ASSERT_GT(Layout("T\r\nx"), 0u);
    EXPECT_NEAR(TightBox().height, 100.0, 0.001);
}

TEST_F(TextLayoutTest, FallbackGlyphsJoinTheLine)
{
    ASSERT_EQ(Layout("A中"), 2u + 3u);
    const std::vector<CShape*> members = Members();
    const qm::RectF a = members[0]->GetBoundsF();
    // Shapes 0 and 1 are the contours of the A, so the fallback glyph starts at 2.
    for (std::size_t i = 2; i < members.size(); ++i) {
        const qm::RectF han = members[i]->GetBoundsF();
        EXPECT_GT(han.x, a.x) << "after the A";
        EXPECT_LT(han.y, a.bottom()) << "on the A's line";
        EXPECT_GT(han.bottom(), a.y) << "on the A's line";
    }
    EXPECT_NEAR(TightBox().height, 100.0, 0.001);
}

TEST_F(TextLayoutTest, TextsWithoutOutlinesMakeNothing)
{
    const std::string tooLong(kTextMaxUnits + 1, 'i');
    // This is 252 letters and one character of two units: 253 characters, which a limit counted in
    // characters would let through.
    const std::string beyondPlane = std::string(kTextMaxUnits - 1, 'i') + "\xF0\x90\x8C\x80"; // 254 units
    const char* texts[] = {"", "   ", "\r\n", "\xF4\x8F\xBF\xBD", "\xE2\x80\x8D\xE2\x80\x8C"};
    for (const char* t : texts)
        EXPECT_EQ(Layout(t), 0u) << testing::PrintToString(std::string(t));
    EXPECT_EQ(Layout(tooLong), 0u);
    EXPECT_EQ(Layout(beyondPlane), 0u) << "a character beyond the basic plane counts two units";
    // The longest text allowed is laid out in full, with two contours for each i, its stem and its
    // dot.
    EXPECT_EQ(Layout(std::string(kTextMaxUnits, 'i')), 2u * kTextMaxUnits);
    EXPECT_TRUE(shapes.GetCount() == 2u * kTextMaxUnits);

    settings.fontName = "No Such Family";
    EXPECT_EQ(Layout("Text"), 0u);
    // The known family is put back, so that the height alone is the reason for the zeros that
    // follow.
    settings.fontName = "DejaVu Sans";
    for (float bad : {std::nanf(""), INFINITY, 0.0f, -5.0f}) {
        settings.fontHeight = bad;
        EXPECT_EQ(Layout("Text"), 0u) << bad;
    }
    settings.fontHeight = 100.0f;
    settings.fontSpace = INFINITY;
    EXPECT_EQ(Layout("Text"), 0u);
    EXPECT_TRUE(shapes.IsEmpty());
}

TEST_F(TextLayoutTest, InitialFamilyIsOneTheCatalogueLists)
{
    const TextSettings initial = InitialTextSettings(*catalog);
    const auto& families = catalog->Families();
    // The name itself is not fixed here: it is Arial only if the catalogue has that family,
    // otherwise whatever was resolved for it.
    EXPECT_NE(std::find(families.begin(), families.end(), initial.fontName), families.end()) << initial.fontName;
    EXPECT_EQ(initial.content, "Text");
    EXPECT_EQ(initial.fontHeight, 100.0f);
    EXPECT_EQ(initial.fontSpace, 0.0f);
    settings = initial;
    EXPECT_GT(Layout("Text"), 0u);
}

} // namespace
