// Output order: renumbering, the n-th layer in use and moving a layer.
#include "layer_fixture.h"

#include <climits>

namespace {

std::vector<int> OrderedSlots()
{
    std::vector<int> slots;
    for (const auto& entry : OutputOrder())
        slots.push_back(entry.first);
    return slots;
}

// Default keys are all 0, so the result rests entirely on ties being broken by slot number.
TEST_F(LayerTableTest, RenumberingAnUntouchedTableFollowsSlotOrder)
{
    RenumberLayerOrder();
    for (std::size_t i = 0; i < kLayerCount; ++i)
        EXPECT_EQ(g_LayerTable[i].OrderKey, static_cast<std::int32_t>(i));
}

// The 196 slots left at key 0 take positions 0 to 195 and slot 2 follows at 196. The two keys of 3
// keep their slot order at 197 and 198, and -1 ends at 199.
TEST_F(LayerTableTest, RenumberingIsStableAndKeysAreUnsigned)
{
    g_LayerTable[0].OrderKey = -1; // 0xFFFFFFFF from a file sorts last
    g_LayerTable[5].OrderKey = 3;
    g_LayerTable[9].OrderKey = 3;
    g_LayerTable[2].OrderKey = 1;
    RenumberLayerOrder();
    EXPECT_EQ(g_LayerTable[0].OrderKey, 199);
    EXPECT_EQ(g_LayerTable[1].OrderKey, 0);
    EXPECT_EQ(g_LayerTable[2].OrderKey, 196);
    EXPECT_EQ(g_LayerTable[5].OrderKey, 197);
    EXPECT_EQ(g_LayerTable[9].OrderKey, 198);
}

TEST_F(LayerTableTest, OutputPositionIsBoundedByTheLayersInUse)
{
    FakeDocument doc;
    doc.Add(1, 0x01);
    doc.Add(2, 0x02);
    // The two objects take slots 0 and 1, so position 1 is the last valid one.
    EXPECT_EQ(GetLayerAtOutputPos(1), 1);
    EXPECT_EQ(GetLayerAtOutputPos(2), -1);
    EXPECT_EQ(GetLayerAtOutputPos(-1), -1);
}

// The target is a position among the layers in use, not a key; order lists the slots expected
// afterwards.
struct MoveRow {
    int slot;
    int target;
    std::vector<int> order;
};

// GoogleTest finds this overload by argument type and uses it to name the row in failure messages.
void PrintTo(const MoveRow& row, std::ostream* os) { *os << "slot " << row.slot << " to " << row.target; }

class LayerMoveTest : public LayerTableTest, public ::testing::WithParamInterface<MoveRow> {};

TEST_P(LayerMoveTest, MovesALayerAmongFive)
{
    FakeDocument doc;
    // Five distinct colours take slots 0 to 4, the starting order that the in-place and
    // no-such-slot rows expect to see unchanged.
    for (int i = 0; i < 5; ++i)
        doc.Add(i, static_cast<qm::COLORREF>(0x100 + i));
    MoveLayerToPosition(GetParam().slot, GetParam().target);
    EXPECT_EQ(OrderedSlots(), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerMoveTest,
                         ::testing::Values(MoveRow{1, 0, {1, 0, 2, 3, 4}},  // Up
                                           MoveRow{1, 2, {0, 2, 1, 3, 4}},  // Down
                                           MoveRow{0, 4, {1, 2, 3, 4, 0}},  // first to last
                                           MoveRow{4, 0, {4, 0, 1, 2, 3}},  // last to first
                                           MoveRow{2, 2, {0, 1, 2, 3, 4}},  // in place
                                           MoveRow{-1, 0, {0, 1, 2, 3, 4}}, // no such slot
                                           MoveRow{200, 0, {0, 1, 2, 3, 4}}));

TEST_F(LayerTableTest, AllocationPreparesTheFirstFreeSlotWithoutUsingIt)
{
    FakeDocument doc;
    doc.Add(1, 0x01);
    // Slot 1 is the first one out of use, so its colour is what both allocators hand back.
    g_LayerTable[1].Color = 0x77;
    EXPECT_EQ(AllocEngraveLayer(), 0x77u);
    EXPECT_EQ(g_LayerTable[1].WorkMode, WORK_MODE_ENGRAVE);
    EXPECT_EQ(g_LayerTable[1].InUse, 0);
    EXPECT_EQ(AllocCutLayer(), 0x77u);
    EXPECT_EQ(g_LayerTable[1].WorkMode, WORK_MODE_CUT);

    // An object arriving with the handed-out colour is what brings the prepared slot into use.
    doc.Add(2, 0x77);
    EXPECT_EQ(FindLayerByColor(0x77), 1);
}

TEST_F(LayerTableTest, AllocationOnAFullTableGivesTheNoFreeColour)
{
    // With each slot marked in use there is nothing to prepare, and both allocators must return
    // NO_FREE_LAYER_COLOR.
    for (LayerParam& layer : g_LayerTable)
        layer.InUse = 1;
    InvalidateLayerIndex();
    EXPECT_EQ(AllocEngraveLayer(), NO_FREE_LAYER_COLOR);
    EXPECT_EQ(AllocCutLayer(), NO_FREE_LAYER_COLOR);
}

// Only the upper end is limited: 1001 becomes 1000, while 0 and -5 pass through.
TEST(LayerTimes, ClampsAtOneThousand)
{
    const std::pair<int, int> rows[] = {{1000, 1000}, {1001, 1000}, {INT_MAX, 1000}, {0, 0}, {-5, -5}, {3, 3}};
    for (auto [in, out] : rows)
        EXPECT_EQ(ClampLayerTimes(in), out) << in;
}

} // namespace
