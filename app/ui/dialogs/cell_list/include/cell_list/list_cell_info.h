// The description of one cell of a cell list, filled by the list's owner
// each time the list draws, tests or edits the cell, and the hit record of a
// click.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qm {

using COLORREF = std::uint32_t; // 0x00BBGGRR

constexpr COLORREF kClrDefault = 0xFF000000; // use the system colour
constexpr COLORREF kClrNone = 0xFFFFFFFF;    // do not paint

// Text format bits of a cell (the drawing flags of the platform).
constexpr unsigned kFormatLeft = 0x0;
constexpr unsigned kFormatCenter = 0x1;
constexpr unsigned kFormatRight = 0x2;
constexpr unsigned kFormatAlignMask = 0x3;
constexpr unsigned kFormatDefault = 0x8024; // single line, centred vertically, end ellipsis

constexpr unsigned kCheckStateChecked = 0x400;
constexpr unsigned kImageStyleBlend50 = 4;
constexpr unsigned kEdgeSunken = 10;

struct CListCellInfo {
    std::string text;
    std::string tipText;
    bool noSelectionColours = false;
    bool editable = false;
    bool bold = false;
    bool italic = false;
    unsigned textFormat = kFormatDefault;
    int image = -1;
    bool hasImageList = false;
    bool imageKeepsBackground = true;
    bool centreImage = false;
    unsigned selectedImageStyle = kImageStyleBlend50;
    unsigned checkState = 0;
    bool hasCheckBox = false;
    bool centreCheckBox = false;
    bool checkBoxKeepsBackground = true;
    int progressMaximum = -1;
    int progressPosition = 0;
    COLORREF progressColour = kClrDefault;
    COLORREF progressTextColour = kClrDefault;
    unsigned progressEdge = kEdgeSunken;
    COLORREF textColour = kClrDefault;
    COLORREF backgroundColour = kClrDefault;
    COLORREF hotTextColour = kClrDefault;
    COLORREF selectedTextColour = kClrDefault;
    COLORREF selectedBackgroundFocused = kClrDefault;
    COLORREF selectedBackgroundUnfocused = kClrDefault;
    COLORREF focusedCellTextColour = kClrDefault;
    COLORREF focusedCellBackground = kClrDefault;
    int item = 0;
    int subItem = 0;
    bool selected = false;
    bool hot = false;

    int GetItem() const { return item; }
    int GetSubItem() const { return subItem; }
};

struct ListCellHit {
    int item = -1;
    int subItem = -1;
    bool onImage = false;
    bool onCheckBox = false;
};

// Column alignment of the header, as the cell's text format adds it.
enum class ColumnAlignment { Left, Right, Center };

struct CellRequest {
    int item = 0;
    int subItem = 0;
    bool selected = false;
    bool hot = false;
    bool hasImageList = false;
    bool fullRowSelect = true;
    ColumnAlignment alignment = ColumnAlignment::Left;
};

// The record reset for a request (every field, the tip text included) with
// the control's part filled in; the owner fills the rest.
CListCellInfo ResetCellInfo(const CellRequest& request);

// Whether the cell draws as selected.
bool CellSelected(bool rowSelected, int subItem, bool fullRowSelect, bool listFocused, bool showSelectionAlways);

// Type-ahead find: the first row from start on (wrapping) whose text begins
// with search, ignoring ASCII case; -1 when none. An empty search matches start.
int FindCellText(int count, int start, std::string_view search, const std::function<std::string(int)>& textOf);

} // namespace qm
