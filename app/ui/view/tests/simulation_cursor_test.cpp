#include "view/simulation_cursor.h"

#include "ring_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// A polyline object through the points.
PathObject* Polyline(std::initializer_list<std::pair<double, double>> points)
{
    auto* o = new PathObject;
    const auto* p = points.begin();
    for (const auto* q = p + 1; q != points.end(); ++p, ++q)
        AppendPathSegment(&o->segments, rings_test::segment(p->first, p->second, q->first, q->second));
    return o;
}

class Ring {
public:
    ~Ring() { FreePathLayers(head); }
    PathLayer* AddLayer(int number)
    {
        auto* l = new PathLayer;
        l->layer = static_cast<std::int16_t>(number);
        AppendPathLayer(&head, l);
        return l;
    }
    PathLayer* head = nullptr;
};

const SimulationMapping kUnit{1.0, 0.0, 0.0};

std::vector<SimulationPixel> RunToEnd(SimulationCursor& cursor, int budget, const SimulationMapping& m,
                                      int maxTicks = 10000)
{
    std::vector<SimulationPixel> out;
    for (int i = 0; i < maxTicks && cursor.Running(); ++i)
        cursor.Tick(budget, m, [](int layer) { return layer == 1 ? 0xFF0000u : 0x8080FFu; }, out);
    EXPECT_FALSE(cursor.Running());
    return out;
}

TEST(SimulationBudget, HalfTheLevelWithinOneAndTwentyFive)
{
    const std::pair<int, int> rows[] = {{1, 1}, {2, 1}, {3, 1}, {10, 5}, {50, 25}, {80, 25}, {0, 1}, {-5, 1}};
    for (const auto& [level, pixels] : rows)
        EXPECT_EQ(SimulationPixelBudget(level), pixels) << level;
    EXPECT_EQ(SimulationColour(1), 0xFF0000u);
    EXPECT_EQ(SimulationColour(2), 0xFF0000u);
    EXPECT_EQ(SimulationColour(0), 0x8080FFu);
    EXPECT_EQ(SimulationColour(3), 0x8080FFu);
    EXPECT_EQ(SimulationColour(7), 0x8080FFu);
}

TEST(SimulationCursor, AStrokeCoversItsMainAxisAndSplitTicksMatchOneLongTick)
{
    Ring ring;
    ring.AddLayer(0)->objects = Polyline({{0, 0}, {10, 3}});
    SimulationCursor one;
    one.Start(ring.head, 0, 0); // the move from the datum has no length
    std::vector<SimulationPixel> longTick;
    // The pixel that ends a stroke uses no budget: eleven pixels of budget
    // draw the stroke's eleven and the first of the move back.
    one.Tick(11, kUnit, [](int) { return 1u; }, longTick);
    ASSERT_EQ(longTick.size(), 12u);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(longTick[static_cast<std::size_t>(i)], (SimulationPixel{i, 3 * i / 10, 1u})) << i;

    SimulationCursor split;
    split.Start(ring.head, 0, 0);
    std::vector<SimulationPixel> twoTicks;
    split.Tick(4, kUnit, [](int) { return 1u; }, twoTicks);
    EXPECT_EQ(twoTicks.size(), 4u);
    split.Tick(7, kUnit, [](int) { return 1u; }, twoTicks);
    EXPECT_EQ(twoTicks, longTick);
}

TEST(SimulationCursor, ASteepStrokeWalksAlongY)
{
    Ring ring;
    ring.AddLayer(0)->objects = Polyline({{0, 0}, {2, 6}});
    SimulationCursor cursor;
    cursor.Start(ring.head, 0, 0);
    std::vector<SimulationPixel> out;
    cursor.Tick(100, kUnit, [](int) { return 1u; }, out);
    ASSERT_GE(out.size(), 7u);
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ(out[static_cast<std::size_t>(i)].y, i);
}

TEST(SimulationCursor, TwoLayersFromAndBackToTheDatumInTheirColours)
{
    Ring ring;
    PathLayer* cut = ring.AddLayer(0);
    AppendPathObject(&cut->objects, Polyline({{10, 0}, {20, 0}}));
    AppendPathObject(&cut->objects, new PathObject); // empty: skipped
    AppendPathObject(&cut->objects, Polyline({{20, 10}, {30, 10}}));
    ring.AddLayer(5); // no objects: skipped
    PathLayer* engrave = ring.AddLayer(1);
    AppendPathObject(&engrave->objects, Polyline({{30, 20}, {40, 20}}));
    AppendPathObject(&engrave->objects, Polyline({{40, 30}, {50, 30}}));

    const SimulationMapping m{0.5, 100.0, 200.0}; // 2 px per mm
    SimulationCursor cursor;
    cursor.Start(ring.head, 0.0, 0.0);
    const std::vector<SimulationPixel> out = RunToEnd(cursor, 25, m);
    ASSERT_FALSE(out.empty());
    // From the datum and back to it.
    EXPECT_EQ(out.front().x, 100);
    EXPECT_EQ(out.front().y, 200);
    EXPECT_EQ(out.back().x, 100);
    EXPECT_EQ(out.back().y, 200);
    // The reference raster: every segment and move as the walk draws it.
    std::set<std::pair<int, int>> red, blue;
    for (const SimulationPixel& p : out)
        (p.rgb == 0xFF0000u ? red : blue).insert({p.x, p.y});
    // The cut layer's segments are blue, the engrave layer's red.
    for (int x = 120; x <= 140; ++x) {
        EXPECT_TRUE(blue.count({x, 200})) << x;
        EXPECT_TRUE(red.count({x + 40, 240})) << x;
    }
    // The move back to the datum takes the first layer's colour.
    EXPECT_EQ(out.back().rgb, 0x8080FFu);

    // The user origin as the datum: the walk starts and ends there. Pixels
    // round by adding a half and truncating, so -10 px lands on -9.
    SimulationCursor fromOrigin;
    fromOrigin.Start(ring.head, 5.0, -5.0);
    const std::vector<SimulationPixel> again = RunToEnd(fromOrigin, 7, m);
    EXPECT_EQ(again.front(), (SimulationPixel{110, 191, 0x8080FFu}));
    EXPECT_EQ(again.back().x, 110);
    EXPECT_EQ(again.back().y, 191);
}

TEST(SimulationCursor, ARingWithoutSegmentsDoesNotRun)
{
    Ring ring;
    ring.AddLayer(0)->objects = new PathObject;
    SimulationCursor cursor;
    cursor.Start(ring.head, 0, 0);
    EXPECT_FALSE(cursor.Running());
    cursor.Start(nullptr, 0, 0);
    EXPECT_FALSE(cursor.Running());
}

} // namespace
