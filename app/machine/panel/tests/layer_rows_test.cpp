// The layer lists' rows: texts, pass counts, the eye, "All" and the flags of
// reused slots and recoloured objects.
#include "panel/layer_objects.h"
#include "panel_fixture.h"

namespace {

using panel::LayerRows;

constexpr qm::COLORREF kRed = 0x0000FF;
constexpr qm::COLORREF kBlue = 0xFF0000;
constexpr qm::COLORREF kGreen = 0x00FF00;

// Runs the rows against the global LayerVisible flags. The default texts equal their key names,
// which is what the cells are compared with.
class LayerRowsTest : public PanelDocumentTest {
protected:
    std::string Cell(int row, int column) const
    {
        // A new info for each call, so an empty text means that FillCell wrote none.
        qm::CListCellInfo info;
        info.item = row;
        info.subItem = column;
        rows.FillCell(info, LayerVisible, texts);
        return info.text;
    }
    LayerRows rows;
    panel::LayerTexts texts;
};

TEST_F(LayerRowsTest, CellsShowModeSpeedPowerOutputAndTimes)
{
    AddRect(0, 0, 10, 10, kRed);
    AddRect(0, 0, 10, 10, kBlue);
    Layer(kRed).CutParam.CutSpeed = 25.125;
    Layer(kRed).Output = 0;
    Layer(kBlue).WorkMode = WORK_MODE_HOLE;
    Layer(kBlue).HoleParam.HolePower1 = 150;
    // Beyond the limit on purpose; the stored count stays 5000 until Refresh brings it down to
    // 1000.
    Layer(kBlue).Times = 5000;
    rows.Refresh();
    ASSERT_EQ(rows.Count(), 2);
    // Rows are looked up by colour, so the test does not depend on which layer comes first.
    const int red = rows.Row(FindLayerByColor(kRed));
    const int blue = rows.Row(FindLayerByColor(kBlue));
    EXPECT_EQ(Cell(red, panel::COL_MODE), "WorkModeCut");
    EXPECT_EQ(Cell(red, panel::COL_SPEED), "25.12"); // single precision first
    EXPECT_EQ(Cell(red, panel::COL_OUT), "NoOut");
    EXPECT_EQ(Cell(blue, panel::COL_MODE), "WorkModeHole");
    EXPECT_EQ(Cell(blue, panel::COL_SPEED), "--");
    EXPECT_EQ(Cell(blue, panel::COL_POWER), "150.00");
    EXPECT_EQ(Cell(blue, panel::COL_OUT), "YesOut");
    EXPECT_EQ(Cell(blue, panel::COL_TIMES), "1000");
    EXPECT_EQ(Layer(kBlue).Times, 1000); // held when refreshed, not when drawn

    qm::CListCellInfo info;
    // The column is left at its default, and the colours checked below show that this is the layer
    // column.
    info.item = red;
    rows.FillCell(info, LayerVisible, texts);
    EXPECT_EQ(info.backgroundColour, kRed);
    EXPECT_EQ(info.hotTextColour, 0x960AAAu);
    EXPECT_EQ(info.selectedBackgroundFocused, 0x60001Eu);
    EXPECT_EQ(info.image, 0);
    // Two layers fill rows 0 and 1, so row 2 has no slot.
    EXPECT_EQ(Cell(2, panel::COL_MODE), ""); // past the rows: nothing
}

TEST_F(LayerRowsTest, PassCountsAreTruncatedAndLimited)
{
    AddRect(0, 0, 10, 10, kRed);
    rows.Refresh();
    // Covers both limits, truncation, a value too large for an int and blanks around the number. "
    // 7 " has to stay last, because the refused texts below are checked against a count still at
    // 7.
    const std::pair<const char*, int> table[] = {{"1500", 1000}, {"0", 1},    {"-3", 1},
                                                 {"2.9", 2},     {"1e10", 1000}, {" 7 ", 7}};
    for (const auto& [text, stored] : table) {
        EXPECT_TRUE(rows.EditTimes(0, text)) << text;
        EXPECT_EQ(Layer(kRed).Times, stored) << text;
    }
    for (const char* refused : {"abc", "", "nan", "inf", "0x10", "1,5"}) {
        EXPECT_FALSE(rows.EditTimes(0, refused)) << refused;
        EXPECT_EQ(Layer(kRed).Times, 7) << refused;
    }
    // The text is good, but with one layer there is no row 1.
    EXPECT_FALSE(rows.EditTimes(1, "5"));
}

TEST_F(LayerRowsTest, EyeHidesObjectsAndTakesThemOutOfTheSelection)
{
    CShape* a = AddRect(0, 0, 10, 10, kRed);
    CShape* b = AddRect(20, 0, 10, 10, kRed);
    CShape* other = AddRect(40, 0, 10, 10, kBlue);
    // One red object is selected and the other is not, so the toggle has to hide both but take
    // only one out of the selection. The blue one shows that other layers are left alone.
    drawing->selection.Select(a);
    drawing->selection.Select(other);
    const int slot = FindLayerByColor(kRed);
    EXPECT_EQ(panel::ToggleLayer(LayerVisible, slot), 0);
    EXPECT_EQ(a->IsShown(), 0);
    EXPECT_EQ(b->IsShown(), 0);
    EXPECT_EQ(other->IsShown(), 1);
    EXPECT_EQ(a->IsSelected(), 0);
    // Only the blue object is left.
    EXPECT_EQ(drawing->selection.GetChildren().GetCount(), 1u);
    EXPECT_EQ(other->IsSelected(), 1);
    rows.Refresh();
    qm::CListCellInfo info;
    info.item = rows.Row(slot);
    rows.FillLayerCell(info, LayerVisible);
    // The red flag is 0 now, which gives the closed-eye image.
    EXPECT_EQ(info.image, 1);

    // The right click selects the layer's objects, hidden or not.
    panel::SelectLayerObjects(slot);
    // Both red objects, still hidden, have replaced the blue one.
    EXPECT_EQ(drawing->selection.GetChildren().GetCount(), 2u);
    EXPECT_EQ(other->IsSelected(), 0);

    EXPECT_TRUE(panel::ShowAllLayers(LayerVisible));
    EXPECT_EQ(a->IsShown(), 1);
    // The first call showed every layer, so the second finds nothing to change.
    EXPECT_FALSE(panel::ShowAllLayers(LayerVisible));
}

TEST_F(LayerRowsTest, ReusedSlotStartsShownAndRecolouredObjectTakesItsLayersFlag)
{
    CShape* red = AddRect(0, 0, 10, 10, kRed);
    CShape* blue = AddRect(0, 0, 10, 10, kBlue);
    // Noted before the recolouring, after which red has no slot to look up.
    const int redSlot = FindLayerByColor(kRed);
    // Blue is hidden while red stays shown, so the recoloured object must change its state to
    // pass.
    panel::ToggleLayer(LayerVisible, FindLayerByColor(kBlue));
    // This was the only red object, so the red layer goes out of use and its slot becomes free.
    red->SetColor(kBlue);
    EXPECT_EQ(red->IsShown(), 0);
    EXPECT_EQ(FindLayerByColor(kRed), -1);
    AddRect(0, 0, 10, 10, kGreen); // takes the freed slot
    EXPECT_EQ(FindLayerByColor(kGreen), redSlot);
    EXPECT_EQ(LayerVisible[static_cast<std::size_t>(redSlot)], 1);
    // The opposite way: an object hidden with its old layer appears on joining a shown one.
    blue->SetColor(kGreen);
    EXPECT_EQ(blue->IsShown(), 1);
}

TEST_F(LayerRowsTest, AllCopiesEverythingButColourAndOrder)
{
    AddRect(0, 0, 10, 10, kRed);
    AddRect(0, 0, 10, 10, kBlue);
    rows.Refresh();
    // A reference into the table, so the assignments below change the layer itself.
    LayerParam& source = Layer(kRed);
    source.WorkMode = WORK_MODE_ENGRAVE;
    source.EngraveParam.EngraveSpeed = 123;
    source.Times = 3;
    source.Output = 0;
    // Taken by value before the copy, which overwrites the whole blue record and then restores
    // this key.
    const std::int32_t blueOrder = Layer(kBlue).OrderKey;
    panel::CopyLayerToAll(FindLayerByColor(kRed));
    const LayerParam& copy = Layer(kBlue);
    EXPECT_EQ(copy.WorkMode, WORK_MODE_ENGRAVE);
    EXPECT_EQ(copy.EngraveParam.EngraveSpeed, 123);
    EXPECT_EQ(copy.Times, 3);
    EXPECT_EQ(copy.Output, 0);
    EXPECT_EQ(copy.Color, kBlue);
    EXPECT_EQ(copy.OrderKey, blueOrder);
}

} // namespace
