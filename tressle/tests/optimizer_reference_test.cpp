// The fast ordering against the plain one, and the ring invariants of every
// pass, on seeded random layers.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "path_optimizer.h"
#include "qm_test/random_seed.h"
#include "reference_containment.h"
#include "reference_order.h"
#include "ring_fixtures.h"

namespace tressle {
namespace {

using test::Ring;
using test::RingSnapshot;

// Tests print this seed on failure. One generator runs through all rounds of a test, so a failing
// round is reproduced by running the test from its start with that seed.
std::uint64_t Seed() { return qm::test::RandomSeed(31337); }

// The round number selects the settings: round % 6 the bands, (round / 6) % 2 autoStart and (round
// / 12) % 2 the side. The 24 combinations each come up six times. Round 20, for example, takes 30
// x 30 bands with autoStart 1 and side 1.
TEST(OptimizerReference, CellSweepAgreesExactlyWithThePlainSweep) {
    const std::uint64_t seed = Seed();
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> count(1, 160);
    // {cell width, band height}; 0 takes the default bands.
    const double bands[][2] = {{0.0, 0.0}, {5.0, 5.0}, {30.0, 30.0}, {100.0, 100.0}, {7.0, 45.0}, {60.0, 12.5}};
    for (int round = 0; round < 144; ++round) {
        Ring fast = test::RandomRing(rng, count(rng), true);
        // Each ordering relinks its objects, so the two sides need separate copies.
        Ring slow = fast.Copy();
        // The pointers of the two copies differ, so both lists are filled in ring order before
        // anything is sorted; position i then names the same object in both.
        std::vector<const PathObject*> fastIds, slowIds;
        for (PathObject* o : fast.Objects()) fastIds.push_back(o);
        for (PathObject* o : slow.Objects()) slowIds.push_back(o);
        const double width = bands[round % 6][0];
        const double height = bands[round % 6][1];
        const int autoStart = (round / 6) % 2;
        const int side = (round / 12) % 2;
        std::uniform_real_distribution<double> at(-50.0, 450.0);
        const double sx = at(rng), sy = at(rng);

        CPathOptimizer o;
        // Containment is switched off so that only the sweep is compared.
        o.innerToOuter = 0;
        o.autoStart = autoStart;
        o.startSide = side;
        o.startX = sx;
        o.startY = sy;
        // For width 0 the optimizer keeps its own initial band settings, while the reference is
        // told through its third value, width == 0, to use the default bands.
        if (width > 0) {
            o.cellWidth = width;
            o.bandHeight = height;
            o.defaultBands = 0;
        }
        fast.head = o.Optimize(fast.head);
        slow.head = test::ReferenceSweep(slow.head, {autoStart, side, width == 0, width, height, sx, sy});
        ASSERT_EQ(test::Signature(fast.head, fastIds), test::Signature(slow.head, slowIds))
            << "seed " << seed << " round " << round << " cells " << width << " x " << height << " autoStart "
            << autoStart << " side " << side;
    }
}

// Calls the containment ordering directly instead of through CPathOptimizer, with one settings
// object shared by both sides. The 16 combinations of autoStart, side, default bands and sizes
// each come up five times in 80 rounds.
TEST(OptimizerReference, ContainmentAgreesExactlyWithThePlainOrder) {
    const std::uint64_t seed = Seed();
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> count(1, 200);
    for (int round = 0; round < 80; ++round) {
        Ring fast = test::RandomRing(rng, count(rng), true);
        Ring slow = fast.Copy();
        // Containment compares the stored boxes, so they must be current on both rings before
        // either order is computed.
        RecalcPathObjectBoxes(fast.head);
        RecalcPathObjectBoxes(slow.head);
        std::vector<const PathObject*> fastIds, slowIds;
        for (PathObject* o : fast.Objects()) fastIds.push_back(o);
        for (PathObject* o : slow.Objects()) slowIds.push_back(o);
        ContainmentSettings settings;
        settings.sweep.autoStart = round % 2 == 0;
        settings.sweep.startSide = (round / 2) % 2;
        // The start point wanders with the round and wraps at 400: round 60 gives 420 % 400 = 20
        // and 780 % 400 = 380.
        settings.sweep.start = {static_cast<double>(round * 7 % 400), static_cast<double>(round * 13 % 400)};
        settings.defaultBands = (round / 4) % 2 == 0;
        settings.sweep.sizes = (round / 8) % 2 == 0 ? BandSizes{25.0, 25.0} : BandSizes{40.0, 15.0};
        // The ordering returns a list of objects, which has to be linked into a ring again before
        // the signatures can be taken.
        fast.head = LinkRing(OrderInnerToOuter(fast.Objects(), settings));
        slow.head = test::ReferenceLink(test::ReferenceInnerToOuter(slow.Objects(), settings));
        ASSERT_EQ(test::Signature(fast.head, fastIds), test::Signature(slow.head, slowIds))
            << "seed " << seed << " round " << round;
    }
}

// Layers of thousands of objects: default bands with many rows, deep sibling
// rings, and emission starts that mostly repeat the sweep's choices.
TEST(OptimizerReference, LargeLayersAgreeExactlyWithThePlainOrder) {
    const std::uint64_t seed = Seed();
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> count(1500, 3000);
    for (int round = 0; round < 4; ++round) {
        Ring fast = test::RandomRing(rng, count(rng), true);
        Ring slow = fast.Copy();
        std::vector<const PathObject*> fastIds, slowIds;
        for (PathObject* o : fast.Objects()) fastIds.push_back(o);
        for (PathObject* o : slow.Objects()) slowIds.push_back(o);
        CPathOptimizer o;
        // Rounds 0 and 1 compare containment, 2 and 3 the bare sweep; autoStart is on in the first
        // round of each pair.
        o.innerToOuter = round < 2 ? 1 : 0;
        o.autoStart = round % 2 == 0;
        o.startX = 50.0 * round;
        fast.head = o.Optimize(fast.head);
        if (o.innerToOuter) {
            // The reference reads the boxes as stored, and nothing else in this test refreshes
            // them on the copy.
            RecalcPathObjectBoxes(slow.head);
            ContainmentSettings settings;
            settings.sweep.autoStart = o.autoStart != 0;
            // The start is read back from the optimizer, so startY, which the test leaves alone,
            // is the same on both sides.
            settings.sweep.start = {o.startX, o.startY};
            slow.head = test::ReferenceLink(test::ReferenceInnerToOuter(slow.Objects(), settings));
        } else {
            // Side 0 and default bands are spelled out here, so they must match the initial values
            // of a CPathOptimizer.
            slow.head = test::ReferenceSweep(slow.head, {o.autoStart, 0, true, 0.0, 0.0, o.startX, o.startY});
        }
        ASSERT_EQ(test::Signature(fast.head, fastIds), test::Signature(slow.head, slowIds))
            << "seed " << seed << " round " << round;
    }
}

// The six bits of the round number are the six switches, so the 64 rounds cover each combination
// once. Round 37 = 32 + 4 + 1 has optimize, autoStart and the 20 mm bands on and the rest off. No
// reference order is computed; the result is checked against the ring's own snapshot.
TEST(OptimizerReference, EveryPassKeepsTheRingWhole) {
    const std::uint64_t seed = Seed();
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> count(1, 120);
    for (int round = 0; round < 64; ++round) {
        Ring ring = test::RandomRing(rng, count(rng));
        RingSnapshot snap(ring);
        CPathOptimizer o;
        o.optimize = round % 2;
        o.innerToOuter = (round / 2) % 2;
        o.autoStart = (round / 4) % 2;
        o.gapOptimize = (round / 8) % 2;
        o.startSide = (round / 16) % 2;
        if (round / 32) {
            o.cellWidth = o.bandHeight = 20.0;
            o.defaultBands = 0;
        }
        ring.head = o.Optimize(ring.head);
        ASSERT_EQ(snap.Check(ring.head), "") << "seed " << seed << " round " << round;
        // With optimize off, the even rounds, the other switches must have no effect on the order.
        if (!o.optimize) {
            std::vector<int> same(snap.Order(ring.head).size());
            for (std::size_t i = 0; i < same.size(); ++i) same[i] = static_cast<int>(i);
            EXPECT_EQ(snap.Order(ring.head), same) << "seed " << seed << " round " << round;
        }
    }
}

} // namespace
} // namespace tressle
