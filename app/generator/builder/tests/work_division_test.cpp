// The division of work between the heads, against a plain loop that follows
// the steps one by one, on seeded random arrays with edited copies.
#include "builder/work_division.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>

namespace {

// Grows a box from the first listed shape, so the start values are real edges and not zeros that
// would pull the union towards the origin. An empty list returns a default rectangle before
// listed[0] is read.
qm::RectF PlainUnion(const std::vector<qm::RectF>& bounds, const std::vector<std::size_t>& listed)
{
    if (listed.empty())
        return {};
    float l = bounds[listed[0]].x, t = bounds[listed[0]].y;
    float r = bounds[listed[0]].right(), b = bounds[listed[0]].bottom();
    for (std::size_t i : listed) {
        l = std::min(l, bounds[i].x);
        t = std::min(t, bounds[i].y);
        r = std::max(r, bounds[i].right());
        b = std::max(b, bounds[i].bottom());
    }
    return {l, t, r - l, b - t};
}

// Tests whether a is b moved by dx along x alone: y, width and height must agree without a shift,
// each within 0.001. The casts make the subtractions run in double, so no float rounding is added
// near the limit.
bool PlainNear(const qm::RectF& a, const qm::RectF& b, double dx)
{
    return std::fabs(a.x - (b.x + dx)) <= 0.001 && std::fabs(double(a.y) - b.y) <= 0.001 &&
           std::fabs(double(a.width) - b.width) <= 0.001 && std::fabs(double(a.height) - b.height) <= 0.001;
}

// The shapes of `half` in the cell (column, row), in order.
std::vector<std::size_t> CellOf(const std::vector<ArrayPlace>& places, const std::vector<std::size_t>& half,
                                long long column, long long row)
{
    // The result keeps the order of the half, which is what lets PlainRepeats pair doubled copies
    // by their position in the cell.
    std::vector<std::size_t> cell;
    for (std::size_t i : half) {
        if (places[i].column == column && places[i].row == row)
            cell.push_back(i);
    }
    return cell;
}

// Decides whether the right half is the left half moved by offset columns and by dx. With columns
// 0 to 3 and offset 2, cell (0, r) is held against (2, r) and (1, r) against (3, r).
bool PlainRepeats(const std::vector<ArrayPlace>& places, const std::vector<qm::RectF>& bounds,
                  const std::vector<std::size_t>& left, const std::vector<std::size_t>& right, long long offset,
                  double dx)
{
    for (std::size_t i : left) {
        const auto a = CellOf(places, left, places[i].column, places[i].row);
        const auto b = CellOf(places, right, places[i].column + offset, places[i].row);
        // A deleted or doubled copy in one half shows up here as a different count. The check also
        // keeps b[k] in range in the loop below.
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (!PlainNear(bounds[b[k]], bounds[a[k]], dx))
                return false;
        }
    }
    // The loop above starts from left shapes, so a right cell whose left partner is empty would go
    // unnoticed without this pass in the other direction.
    for (std::size_t i : right) {
        if (CellOf(places, left, places[i].column - offset, places[i].row).empty())
            return false;
    }
    return true;
}

// The steps in order: take the list's first shape, gather its group, split
// the columns, and keep a dual output only for an intact array.
WorkDivision PlainDivision(const std::vector<ArrayPlace>& places, const std::vector<qm::RectF>& bounds,
                           double headDistance)
{
    WorkDivision out;
    std::vector<std::size_t> list(places.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = i;
    while (!list.empty()) {
        const std::size_t s = list.front();
        // A group number of 0 or less marks a loose shape. It goes to the remainder at once, so
        // the remainder's order depends on where loose shapes stand in the list.
        if (places[s].group <= 0) {
            out.remainder.push_back(s);
            list.erase(list.begin());
            continue;
        }
        // Both parts keep the list order, so the next array handled is that of the first shape
        // still left.
        std::vector<std::size_t> group;
        std::vector<std::size_t> others;
        for (std::size_t i : list)
            (places[i].group == places[s].group ? group : others).push_back(i);
        list = others;
        // Columns are widened to 64 bits because the sum and the difference of two int columns can
        // exceed an int.
        long long smallest = places[s].column, largest = places[s].column, top = places[s].row;
        for (std::size_t i : group) {
            smallest = std::min<long long>(smallest, places[i].column);
            largest = std::max<long long>(largest, places[i].column);
            top = std::max<long long>(top, places[i].row);
        }
        const long long span = largest - smallest;
        // The mean is rounded up, towards plus infinity: columns 0 to 3 give 1.5 and so 2, columns
        // -4 to -1 give -2.5 and so -2.
        const auto mid = static_cast<long long>(std::ceil(static_cast<double>(smallest + largest) / 2.0));
        DualGroup dual;
        // The corner cells are the ones in the row with the largest number, at the first column of
        // each half. They supply the distance between the halves.
        std::vector<std::size_t> leftCorner, rightCorner;
        for (std::size_t i : group) {
            const long long c = places[i].column;
            // Columns 0 to 4 have span 4 and middle 2: the left half takes 0 and 1, the right half
            // 2 and 3, because (4 + 1) / 2 is 2. Column 4 belongs to neither.
            if (smallest <= c && c < mid) {
                dual.left.push_back(i);
                if (places[i].row == top && c == smallest)
                    leftCorner.push_back(i);
            }
            if (mid <= c && c < mid + (span + 1) / 2) {
                dual.right.push_back(i);
                if (places[i].row == top && c == mid)
                    rightCorner.push_back(i);
            }
        }
        // An even span means an odd number of columns. The last column goes to the remainder now
        // and leaves the group, or it would be added twice if the array is rejected below. With a
        // single column both halves are empty and the group ends up empty too.
        if (span % 2 == 0) {
            std::vector<std::size_t> kept;
            for (std::size_t i : group)
                (places[i].column == largest ? out.remainder : kept).push_back(i);
            group = kept;
        }
        dual.dx = double(PlainUnion(bounds, rightCorner).x) - double(PlainUnion(bounds, leftCorner).x);
        // With an empty corner dx would come from a default rectangle and mean nothing, so both
        // corners must hold a shape before the array can count as intact.
        const bool intact = !leftCorner.empty() && !rightCorner.empty() &&
                            PlainRepeats(places, bounds, dual.left, dual.right, mid - smallest, dual.dx);
        // A distance equal to headDistance is accepted. A rejected array puts what is left of its
        // group into the remainder in list order, not half by half.
        if (dual.dx < headDistance || !intact)
            out.remainder.insert(out.remainder.end(), group.begin(), group.end());
        else
            out.duals.push_back(dual);
    }
    return out;
}

void ExpectSame(const WorkDivision& a, const WorkDivision& b, const std::string& what)
{
    // The sizes are asserted first because the loop indexes both lists. The assertion leaves just
    // this helper, so the calling test goes on.
    ASSERT_EQ(a.duals.size(), b.duals.size()) << what;
    for (std::size_t d = 0; d < a.duals.size(); ++d) {
        EXPECT_EQ(a.duals[d].left, b.duals[d].left) << what << " dual " << d;
        EXPECT_EQ(a.duals[d].right, b.duals[d].right) << what << " dual " << d;
        // dx is compared exactly, so both sides must arrive at the same double, not merely a close
        // one.
        EXPECT_EQ(a.duals[d].dx, b.duals[d].dx) << what << " dual " << d;
    }
    EXPECT_EQ(a.remainder, b.remainder) << what;
}

// The two vectors run in parallel: index i describes the same shape in both, and that index is
// what the division puts in its lists.
struct Drawing {
    std::vector<ArrayPlace> places;
    std::vector<qm::RectF> bounds;
};

// Random arrays (some with negative columns, edited, moved, deleted or
// doubled copies) and loose shapes, in shuffled list order.
Drawing RandomDrawing(std::mt19937& random)
{
    Drawing d;
    // Both ends are included. The standard leaves the distribution's algorithm to the library, so
    // a seed repeats a drawing for certain only with the same standard library.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int groups = pick(0, 6);
    for (int g = 1; g <= groups; ++g) {
        const int columns = pick(1, 7);
        const int rows = pick(1, 3);
        const int first = pick(-4, 2);
        // The smallest pitch, 12, exceeds the box width of 10. Four columns at pitch 12 put the
        // halves 24 apart, which fails a head distance of 25, while pitch 13 gives 26 and passes.
        const float pitch = static_cast<float>(pick(12, 40));
        const float x0 = static_cast<float>(pick(0, 300)), y0 = static_cast<float>(pick(0, 300));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Values 0 to 4 delete, change or double a copy, and the other 15 of the 20 leave
                // it as it is, so intact arrays stay common enough to produce dual outputs.
                const int edit = pick(0, 19);
                if (edit == 0)
                    continue; // deleted
                qm::RectF box{x0 + pitch * static_cast<float>(c), y0 + pitch * static_cast<float>(r), 10, 10};
                if (edit == 1)
                    box.x += 1.0f; // moved
                if (edit == 2)
                    box.width += 0.0005f; // within the tolerance
                if (edit == 3)
                    box.height += 2.0f; // edited
                for (int copies = edit == 4 ? 2 : 1; copies > 0; --copies) {
                    d.places.push_back({g, first + c, r});
                    d.bounds.push_back(box);
                }
            }
        }
    }
    for (int loose = pick(0, 5); loose > 0; --loose) {
        d.places.push_back({pick(-1, 0), pick(-3, 3), pick(-3, 3)});
        d.bounds.push_back({static_cast<float>(pick(0, 800)), static_cast<float>(pick(0, 500)), 10, 10});
    }
    // One index list is shuffled and then applied to both vectors. Shuffling them separately would
    // break the pairing of place and bounds.
    std::vector<std::size_t> order(d.places.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    Drawing shuffled;
    for (std::size_t i : order) {
        shuffled.places.push_back(d.places[i]);
        shuffled.bounds.push_back(d.bounds[i]);
    }
    return shuffled;
}

TEST(WorkDivision, AgreesWithThePlainStepsOnRandomArrays)
{
    unsigned seed = 20261227;
    // The environment variable replaces the fixed seed, and the seed in use is printed, so a
    // failing run can be repeated.
    if (const char* env = std::getenv("QM_TEST_SEED"))
        seed = static_cast<unsigned>(std::strtoul(env, nullptr, 10));
    std::cout << "seed " << seed << " (QM_TEST_SEED)\n";
    std::mt19937 random(seed);
    int duals = 0;
    for (int round = 0; round < 400; ++round) {
        const Drawing d = RandomDrawing(random);
        for (double distance : {0.0, 25.0, 60.0}) {
            const WorkDivision fast = DivideWork(d.places, d.bounds, distance);
            ExpectSame(fast, PlainDivision(d.places, d.bounds, distance),
                       "round " + std::to_string(round) + " distance " + std::to_string(distance));
            duals += static_cast<int>(fast.duals.size());
            // Every shape is worked once: in a dual output's half or alone.
            std::vector<int> seen(d.places.size(), 0);
            for (const DualGroup& g : fast.duals) {
                for (std::size_t i : g.left)
                    ++seen[i];
                for (std::size_t i : g.right)
                    ++seen[i];
            }
            for (std::size_t i : fast.remainder)
                ++seen[i];
            EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; })) << round;
        }
    }
    // Without this check the test could pass on drawings that yield nothing but remainders.
    EXPECT_GT(duals, 100) << "the random arrays should give dual outputs";
}

TEST(WorkDivision, HalvesOfEvenOddAndNegativeColumns)
{
    struct Case {
        int first, columns;
        std::int64_t mid;
        std::size_t leftColumns; // columns of each half
    };
    for (const Case& c : {Case{0, 4, 2, 2}, Case{0, 5, 2, 2}, Case{-3, 4, -1, 2}, Case{-4, 4, -2, 2},
                          Case{-2, 3, -1, 1}, Case{0, 1, 0, 0}, Case{0, 2, 1, 1}}) {
        // The arguments are the first and the last column, both included: first -3 with 4 columns
        // ends at 0, and the middle is -1.
        EXPECT_EQ(MiddleColumn(c.first, c.first + c.columns - 1), c.mid) << c.first << ' ' << c.columns;
        std::vector<ArrayPlace> places;
        std::vector<qm::RectF> bounds;
        for (int k = 0; k < c.columns; ++k) {
            places.push_back({7, c.first + k, 0});
            // With a pitch of 30, halves of one column are already 30 apart and pass the head
            // distance of 25. Two columns a half give dx = 60.
            bounds.push_back({30.0f * static_cast<float>(k), 0, 10, 10});
        }
        const WorkDivision d = DivideWork(places, bounds, 25.0);
        const std::size_t half = static_cast<std::size_t>(c.columns / 2);
        // A single column has a half of 0, so no dual output is expected and its shape must be in
        // the remainder.
        ASSERT_EQ(d.duals.size(), half > 0 ? 1u : 0u) << c.first << ' ' << c.columns;
        if (half > 0) {
            EXPECT_EQ(d.duals[0].left.size(), half);
            EXPECT_EQ(d.duals[0].right.size(), half);
            EXPECT_EQ(d.duals[0].dx, 30.0 * static_cast<double>(half));
        }
        EXPECT_EQ(d.remainder.size(), static_cast<std::size_t>(c.columns % 2));
    }
}

TEST(WorkDivision, ExtremeColumnsDoNotOverflow)
{
    // Group 1 has its middle at column 0, since the sum of the two extremes is -1 and -0.5 rounds
    // up to 0. No shape stands at column 0, so the right corner is empty and the array falls to
    // the remainder.
    const std::vector<ArrayPlace> places = {{1, INT_MIN, INT_MAX}, {1, INT_MAX, INT_MIN}, {2, INT_MAX, 0}};
    const std::vector<qm::RectF> bounds(3, qm::RectF{0, 0, 10, 10});
    const WorkDivision d = DivideWork(places, bounds, 25.0);
    EXPECT_TRUE(d.duals.empty());
    EXPECT_EQ(d.remainder, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(MiddleColumn(INT_MIN, INT_MAX), 0);
}

TEST(WorkDivision, RemainderGoesToTheHeadOfItsSide)
{
    // The centres are 450, 450.5, 5 and 805. Width 900 has its middle at 450, which leaves the
    // second shape to head 2.
    const std::vector<qm::RectF> bounds = {{440, 0, 20, 5}, {440.5f, 0, 20, 5}, {0, 0, 10, 5}, {800, 0, 10, 5}};
    const HeadLists even = SplitByHead(bounds, std::vector<std::size_t>{0, 1, 2, 3}, 900);
    EXPECT_EQ(even.head1, (std::vector<std::size_t>{0, 2})); // a centre at 450 is head 1's
    EXPECT_EQ(even.head2, (std::vector<std::size_t>{1, 3}));
    // Halving 901 as an integer would give 450 and send the shape centred at 450.5 to head 2.
    const HeadLists odd = SplitByHead(bounds, std::vector<std::size_t>{0, 1}, 901);
    EXPECT_EQ(odd.head1, (std::vector<std::size_t>{0, 1})); // the middle is 450.5
}

} // namespace
