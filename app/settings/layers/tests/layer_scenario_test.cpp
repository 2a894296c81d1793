// Objects entering and leaving the document bring layers into and out of use.
#include "layer_fixture.h"

#include "layers/shape_layers.h"

namespace {

constexpr qm::COLORREF A = 0x0000FF, B = 0x00FF00, C = 0xFF0000, D = 0x123456;

enum class Op { Add, Remove, Recolor, EmptyThenMergeAll };
// Remove reads only the object id, and EmptyThenMergeAll reads neither field, so the zeros in
// those rows are fillers.
struct Step {
    Op op;
    int object;
    qm::COLORREF color;
};
// One scripted run with its expected end state; refreshes counts the operations that reported a
// layer change, plus one each for emptying and merging.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<int, qm::COLORREF>> order; // (slot, colour) in output order
    int refreshes;
};

// In the last row three adds take slots 0 to 2, recolouring object 1 frees slot 0 and takes it
// again for D, and the returning A gets slot 3. That is five refreshes; emptying and merging make
// seven.
const Scenario kScenarios[] = {
    {"two objects of one colour share a slot",
     {{Op::Add, 1, A}, {Op::Add, 2, A}},
     {{0, A}}, 1},
    {"removing one of two keeps the slot in use",
     {{Op::Add, 1, A}, {Op::Add, 2, A}, {Op::Remove, 1, 0}},
     {{0, A}}, 1},
    {"removing the last object releases the slot",
     {{Op::Add, 1, A}, {Op::Add, 2, A}, {Op::Remove, 1, 0}, {Op::Remove, 2, 0}},
     {}, 2},
    {"new colours come last in the order",
     {{Op::Add, 1, B}, {Op::Add, 2, A}, {Op::Add, 3, C}},
     {{0, B}, {1, A}, {2, C}}, 3},
    {"a returning colour gets its old slot at the end of the order",
     {{Op::Add, 1, A}, {Op::Add, 2, B}, {Op::Remove, 1, 0}, {Op::Add, 1, A}},
     {{1, B}, {0, A}}, 4},
    {"recolouring the last object of a layer reuses the released slot",
     {{Op::Add, 1, A}, {Op::Add, 2, B}, {Op::Recolor, 1, C}},
     {{1, B}, {0, C}}, 3},
    {"recolouring one of two objects gives the new colour a new slot",
     {{Op::Add, 1, A}, {Op::Add, 2, A}, {Op::Recolor, 1, C}},
     {{0, A}, {1, C}}, 2},
    {"recolouring onto a layer in use joins it and releases the old one",
     {{Op::Add, 1, A}, {Op::Add, 2, B}, {Op::Recolor, 1, B}},
     {{1, B}}, 3},
    {"recolouring to the own colour changes nothing",
     {{Op::Add, 1, A}, {Op::Recolor, 1, A}},
     {{0, A}}, 1},
    {"a remove-all and re-add orders the layers by first occurrence",
     {{Op::Add, 1, A}, {Op::Add, 2, B}, {Op::Add, 3, C}, {Op::Recolor, 1, D}, {Op::Add, 4, A},
      {Op::EmptyThenMergeAll, 0, 0}},
     {{0, D}, {1, B}, {2, C}, {3, A}}, 7},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class LayerScenarioTest : public LayerTableTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(LayerScenarioTest, GivesOutputOrderAndInUseFlags)
{
    const Scenario& s = GetParam();
    SCOPED_TRACE(s.name);
    FakeDocument doc;
    for (const Step& step : s.steps) {
        switch (step.op) {
        case Op::Add: doc.Add(step.object, step.color); break;
        case Op::Remove: doc.Remove(step.object); break;
        case Op::Recolor: doc.Recolor(step.object, step.color); break;
        case Op::EmptyThenMergeAll: {
            auto all = doc.Empty();
            // Emptying must clear the in-use flags by itself, before the merge brings layers back.
            EXPECT_EQ(SlotsInUse(), 0);
            doc.Merge(all);
            break;
        }
        }
    }
    EXPECT_EQ(OutputOrder(), s.order);
    // The flags are counted straight from the table, so a slot in use that the ordered walk missed
    // would show up here.
    EXPECT_EQ(SlotsInUse(), static_cast<int>(s.order.size()));
    EXPECT_EQ(doc.refreshes, s.refreshes);
}

// GoogleTest allows only letters, digits and underscores in these names, and the scenario names
// contain spaces, so the row index is used.
std::string RowName(const ::testing::TestParamInfo<Scenario>& row) { return "row" + std::to_string(row.index); }

INSTANTIATE_TEST_SUITE_P(Layers, LayerScenarioTest, ::testing::ValuesIn(kScenarios), RowName);

TEST_F(LayerTableTest, ReturningColourKeepsItsParameters)
{
    FakeDocument doc;
    doc.Add(1, A);
    doc.Add(2, B);
    g_LayerTable[0].WorkMode = WORK_MODE_HOLE;
    g_LayerTable[0].Times = 7;
    // Releasing clears only InUse; the slot keeps its colour and parameters, which lets the same
    // colour find them again.
    doc.Remove(1);
    doc.Add(1, A);
    EXPECT_EQ(FindLayerByColor(A), 0);
    EXPECT_EQ(g_LayerTable[0].WorkMode, WORK_MODE_HOLE);
    EXPECT_EQ(g_LayerTable[0].Times, 7);
    // The place in the order is not kept: a returning colour is keyed like a new layer.
    EXPECT_EQ(g_LayerTable[0].OrderKey, kNewLayerOrderKey);
}

TEST_F(LayerTableTest, RecolourMovesTheObjectsLayerUse)
{
    FakeDocument doc;
    doc.Add(1, A);
    doc.Add(2, A);
    // Object 2 still holds A, so slot 0 stays in use and B takes slot 1.
    doc.Recolor(1, B);
    doc.Remove(2); // the last A leaves: A's slot goes out of use
    EXPECT_EQ(OutputOrder(), (std::vector<std::pair<int, qm::COLORREF>>{{1, B}}));
    doc.Remove(1); // object 1 is counted under B now
    EXPECT_EQ(SlotsInUse(), 0);
}

TEST_F(LayerTableTest, FullTablePutsANewColourOnSlotZeroAndReportsIt)
{
    FakeDocument doc;
    // 200 distinct colours fill each slot of the table, with object i on slot i.
    for (int i = 0; i < 200; ++i)
        doc.Add(i, static_cast<qm::COLORREF>(0x10000 + i));
    ASSERT_EQ(SlotsInUse(), 200);
    ASSERT_TRUE(TakeLayerRefusals().colors.empty());

    // No slot is left for D, so both objects fall back to slot 0 and take over its colour.
    doc.Add(200, D);
    doc.Add(201, D);
    EXPECT_EQ(doc.Object(200).LayerColor(), 0x10000u) << "recoloured onto slot 0";
    EXPECT_EQ(doc.Object(200).GetLayerIndex(), 0);
    EXPECT_EQ(doc.Object(201).GetLayerIndex(), 0);
    EXPECT_EQ(g_LayerTable[0].Color, 0x10000u);

    doc.Add(300, 0x10005); // a second object on slot 5, so recolouring one keeps it in use
    // The call reports a change although C was refused, because the object moved from slot 5 to
    // slot 0.
    EXPECT_EQ(doc.Object(5).SetColor(C), 1);
    EXPECT_EQ(doc.Object(5).GetLayerIndex(), 0);
    EXPECT_EQ(doc.Object(300).GetLayerIndex(), 5);

    const LayerRefusals refused = TakeLayerRefusals();
    // A refused colour is listed once however often it was asked for, while requests counts each
    // attempt: two for D and one for C.
    EXPECT_EQ(refused.colors, (std::vector<qm::COLORREF>{D, C}));
    EXPECT_EQ(refused.requests, 3);
    EXPECT_TRUE(TakeLayerRefusals().colors.empty());

    // Slot 0 holds its own object and the three that joined it.
    doc.Remove(0);
    doc.Remove(200);
    doc.Remove(201);
    // Object 5 is still counted under slot 0's colour, so three removals are not enough to release
    // it.
    EXPECT_EQ(FindLayerByColor(0x10000), 0);
    doc.Remove(5);
    EXPECT_EQ(FindLayerByColor(0x10000), -1);
}

TEST_F(LayerTableTest, DeletedObjectDoesNotHoldItsLayer)
{
    {
        // Destroyed without a removal notice, so its destructor has to take it out of the
        // document's count.
        FakeObject gone(A);
        NoteLayerObjectAdded(gone, true);
    }
    FakeObject other(B);
    NoteLayerObjectAdded(other, true);
    // The probe was never added; it only carries the colour that finds the slot. A result of 1
    // means that no counted object was left on it.
    FakeObject probe(A);
    EXPECT_EQ(ReleaseShapeLayer(&probe), 1);
}

TEST_F(LayerTableTest, OtherListsDoNotCountAsTheDocument)
{
    FakeObject inDocument(A), elsewhere(A);
    NoteLayerObjectAdded(inDocument, true);
    // Both objects share one slot, but this one is not counted. Its removal therefore releases
    // nothing, while removing the counted object frees the slot.
    NoteLayerObjectAdded(elsewhere, false);
    EXPECT_EQ(NoteLayerObjectRemoved(elsewhere, false), 0);
    EXPECT_EQ(NoteLayerObjectRemoved(inDocument, true), 1);
}

} // namespace
