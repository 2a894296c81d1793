/*
 * Checks the cell list's colour choice, selection rule, record reset, geometry, hit test and
 * type-ahead find without creating a list or a window. Records are filled by hand and passed
 * straight to the functions, and the results are compared as whole values through the defaulted
 * equality of CellColour and CellRect. Several tests change one record step by step, so the order
 * of their statements matters.
 */
#include "cell_list/cell_colours.h"
#include "cell_list/cell_geometry.h"
#include "cell_list/list_cell_info.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace qm {
namespace {

// The unused rgb member must be 0, as Resolve leaves it, or the comparison would fail.
CellColour Sys(SysColour c) { return CellColour{true, c, 0}; }
CellColour Rgb(COLORREF c) { return CellColour{false, SysColour::Window, c}; }

TEST(CellColours, ResolveTheRecordAgainstSelectionAndFocus)
{
    struct Case {
        const char* name;
        bool selected, focused, noSelection;
        COLORREF bg, text;
        CellColour expectBg, expectText;
    };
    // The first row is selected but ignores selection, so its own two colours must come back. The
    // last row checks that kClrNone passes through and is not replaced by a system colour.
    const Case cases[] = {
        {"layer colour cell ignores selection", true, true, true, 0x0000FF, 0xFFFFFF, Rgb(0x0000FF), Rgb(0xFFFFFF)},
        {"selected, focused list", true, true, false, kClrDefault, kClrDefault, Sys(SysColour::Highlight), Sys(SysColour::HighlightText)},
        {"selected, unfocused list", true, false, false, kClrDefault, kClrDefault, Sys(SysColour::BtnFace), Sys(SysColour::WindowText)},
        {"not selected", false, true, false, kClrDefault, kClrDefault, Sys(SysColour::Window), Sys(SysColour::WindowText)},
        {"not painted", false, false, false, kClrNone, kClrNone, Rgb(kClrNone), Rgb(kClrNone)},
    };
    for (const Case& c : cases) {
        CListCellInfo info;
        info.selected = c.selected;
        info.noSelectionColours = c.noSelection;
        info.backgroundColour = c.bg;
        info.textColour = c.text;
        // Only the list's focus varies here; focused-cell navigation has its own test.
        const CellLook look{c.focused, false, false};
        EXPECT_EQ(CellBackgroundColour(info, look, info.noSelectionColours), c.expectBg) << c.name;
        EXPECT_EQ(CellTextColour(info, look, info.noSelectionColours, false), c.expectText) << c.name;
    }
    CListCellInfo none;
    none.backgroundColour = kClrNone;
    EXPECT_TRUE(CellBackgroundColour(none, {}, false).None());
}

TEST(CellColours, FocusedCellHotRowAndSetSelectionColours)
{
    CListCellInfo info;
    info.selected = true;
    // The focused cell is tested before the selected background, which gives HotLight where the
    // rest of the row would get Highlight.
    EXPECT_EQ(CellBackgroundColour(info, {true, true, true}, false), Sys(SysColour::HotLight));
    EXPECT_EQ(CellTextColour(info, {true, true, true}, false, false), Sys(SysColour::HighlightText));
    // With focusedCell off, the colour set in the record replaces the system Highlight.
    info.selectedBackgroundFocused = 0x60001E;
    EXPECT_EQ(CellBackgroundColour(info, {true, false, false}, false), Rgb(0x60001E));
    info.selected = false;
    info.hot = true;
    EXPECT_EQ(CellTextColour(info, {}, false, false), Sys(SysColour::HotLight));
    // Forcing selection skips the hot colour although the row is not selected; the unfocused list
    // then gives WindowText.
    EXPECT_EQ(CellTextColour(info, {}, false, true), Sys(SysColour::WindowText));
}

TEST(CellSelection, RowColumnAndFocusRules)
{
    EXPECT_FALSE(CellSelected(false, 0, true, true, true));
    // Column 1 stays plain without full-row selection, while column 0 in the next check is shown.
    EXPECT_FALSE(CellSelected(true, 1, false, true, true));
    EXPECT_TRUE(CellSelected(true, 0, false, true, false));
    EXPECT_TRUE(CellSelected(true, 3, true, false, true));
    // An unfocused list hides its selection unless it is set to show it at all times.
    EXPECT_FALSE(CellSelected(true, 3, true, false, false));
}

TEST(CellRecord, ResetEmptiesEveryFieldTheTipTextIncluded)
{
    CellRequest request;
    request.item = 2;
    request.subItem = 5;
    request.selected = true;
    request.hasImageList = true;
    request.alignment = ColumnAlignment::Center;
    const CListCellInfo info = ResetCellInfo(request);
    EXPECT_TRUE(info.tipText.empty());
    EXPECT_EQ(info.item, 2);
    EXPECT_EQ(info.subItem, 5);
    EXPECT_TRUE(info.selected);
    // 0x8024 with the centre bit 0x1; right alignment below adds 0x2 and gives 0x8026.
    EXPECT_EQ(info.textFormat, 0x8025u);
    EXPECT_EQ(info.image, -1);
    EXPECT_EQ(info.progressMaximum, -1);
    EXPECT_EQ(info.selectedImageStyle, 4u);
    EXPECT_EQ(info.progressEdge, 10u);
    request.alignment = ColumnAlignment::Right;
    EXPECT_EQ(ResetCellInfo(request).textFormat, 0x8026u);
}

TEST(CellGeometry, CheckBoxImageAndTextRectangles)
{
    const CellRect cell{100, 20, 160, 38}; // 18 high
    const ImageListSize images{2, 16, 16};
    CListCellInfo info;
    info.hasImageList = true;
    info.image = 0;
    // The left edge is 100 plus the one-pixel margin. The vertical middle is 29, and half the
    // image height above it is 21.
    EXPECT_EQ(ImageRect(info, cell, images, true), (CellRect{101, 21, 117, 37}));
    EXPECT_EQ(ImageRect(info, cell, images, false), (CellRect{101, 20, 117, 38}));
    EXPECT_EQ(TextRect(info, cell, images).left, 117);
    info.centreImage = true;
    // The middle of 101 to 160 rounds down to 130, less 8 gives 122.
    EXPECT_EQ(ImageRect(info, cell, images, true), (CellRect{122, 21, 138, 37}));
    info.centreImage = false;
    // Only 9 pixels remain after the margin, so the image is cut from 16 to 9 wide.
    EXPECT_EQ(ImageRect(info, CellRect{0, 0, 10, 18}, images, true), (CellRect{1, 1, 10, 17}));
    // With two images the valid indexes are 0 and 1.
    info.image = 2; // not in the image list
    EXPECT_FALSE(ImageRect(info, cell, images, true).has_value());
    info.image = 0;
    info.hasImageList = false;
    EXPECT_FALSE(ImageRect(info, cell, images, true).has_value());

    CListCellInfo box;
    box.hasCheckBox = true;
    EXPECT_EQ(CheckBoxRect(box, cell, true), (CellRect{100, 20, 118, 38}));
    box.centreCheckBox = true;
    // The middle is 130 and the height 18, so the box reaches 9 pixels to each side.
    EXPECT_EQ(CheckBoxRect(box, cell, true), (CellRect{121, 20, 139, 38}));
    // The inexact area also takes in the space left of the centred box.
    EXPECT_EQ(CheckBoxRect(box, cell, false), (CellRect{100, 20, 139, 38}));
    box.hasImageList = true;
    box.image = 1;
    // After a check box the image starts right at the box's edge, without the extra pixel; 16 more
    // give the text's 155.
    EXPECT_EQ(ImageRect(box, cell, images, false)->left, 139);
    EXPECT_EQ(TextRect(box, cell, images).left, 155);
    box.image = -1;
    // With no image the text follows the box directly.
    EXPECT_EQ(TextRect(box, cell, images).left, 139);
}

TEST(CellGeometry, ProgressBarAndFill)
{
    CListCellInfo info;
    const CellRect text{0, 0, 103, 20};
    // The default maximum of -1 means no progress bar.
    EXPECT_FALSE(ProgressRect(info, text, false).has_value());
    info.progressMaximum = 100;
    EXPECT_EQ(ProgressRect(info, text, false), (CellRect{1, 1, 101, 19}));
    // The outer bar shrinks by two pixels on each side because the default edge is not 0.
    EXPECT_EQ(ProgressRect(info, text, true), (CellRect{3, 3, 99, 17}));
    info.progressEdge = 0;
    EXPECT_EQ(ProgressRect(info, text, true), (CellRect{1, 1, 101, 19}));
    struct Case { int width, position, maximum; std::int64_t fill; };
    // The last case would overflow a 32-bit product; its exact result lies just under 1000 and is
    // cut to 999. A position past the maximum fills the bar, and a maximum of 0 or less leaves it
    // empty.
    const Case cases[] = {
        {100, 0, 100, 0}, {100, 50, 100, 50}, {100, 100, 100, 100}, {100, 150, 100, 100},
        {100, 50, 0, 0}, {100, 50, -1, 0}, {1000, INT_MAX - 1, INT_MAX, 999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressFillWidth(c.width, c.position, c.maximum), c.fill) << c.position << "/" << c.maximum;
}

TEST(CellGeometry, HitTestFindsTheImageAndTheCheckBox)
{
    CListCellInfo info;
    info.item = 1;
    info.subItem = 0;
    info.hasImageList = true;
    info.image = 0;
    const CellRect cell{0, 18, 40, 36};
    const ImageListSize images{2, 16, 16};
    // The image covers x from 1 to 16 and y from 19 to 34, so x = 5 hits it and x = 30 does not.
    EXPECT_TRUE(HitCell(info, cell, images, 5, 27).onImage);
    const ListCellHit off = HitCell(info, cell, images, 30, 27);
    EXPECT_FALSE(off.onImage);
    // The row is reported even when no part was hit.
    EXPECT_EQ(off.item, 1);
    // The box now takes x from 0 to 17 and pushes the image to 18 to 33, so the same point changes
    // from image to box.
    info.hasCheckBox = true;
    EXPECT_TRUE(HitCell(info, cell, images, 5, 27).onCheckBox);
    EXPECT_TRUE(HitCell(info, cell, images, 20, 27).onImage);
}

TEST(CellFind, TypeAheadWrapsAndIgnoresCase)
{
    const std::vector<std::string> rows = {"Alpha", "beta", "Gamma", "alpine"};
    auto text = [&](int row) { return rows[static_cast<size_t>(row)]; };
    // The search starts at "beta", so "alpine" is met before a wrap could reach "Alpha".
    EXPECT_EQ(FindCellText(4, 1, "AL", text), 3);
    EXPECT_EQ(FindCellText(4, 0, "al", text), 0);
    EXPECT_EQ(FindCellText(4, 2, "", text), 2);
    // Row 9 does not exist, so the search begins at row 0 and reaches "Gamma".
    EXPECT_EQ(FindCellText(4, 9, "g", text), 2);
    EXPECT_EQ(FindCellText(4, 0, "x", text), -1);
    // An empty list gives -1 even for an empty search, and the callback is not called.
    EXPECT_EQ(FindCellText(0, 0, "", text), -1);
}

} // namespace
} // namespace qm
