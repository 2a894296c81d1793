// The colours of a cell: the record's colour, or the system colour its
// default stands for.
#pragma once

#include "cell_list/list_cell_info.h"

namespace qm {

enum class SysColour { Window, WindowText, Highlight, HighlightText, BtnFace, HotLight, InactiveCaptionText };

struct CellColour {
    bool system = false;
    SysColour sys = SysColour::Window;
    COLORREF rgb = 0; // when not system; kClrNone means "do not paint"

    bool None() const { return !system && rgb == kClrNone; }
    friend bool operator==(const CellColour&, const CellColour&) = default;
};

CellColour Resolve(COLORREF value, SysColour fallback);

// What the cell's look depends on besides its record.
struct CellLook {
    bool listFocused = false;
    bool focusedCell = false; // in the focused column with cell navigation on
    bool cellNavigation = false;
};

CellColour CellTextColour(const CListCellInfo& info, const CellLook& look, bool ignoreSelection, bool forceSelection);
CellColour CellBackgroundColour(const CListCellInfo& info, const CellLook& look, bool ignoreSelection);

} // namespace qm
