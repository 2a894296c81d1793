/*
 * Picks a cell's text and background colours by testing selection, focus and hot state in a fixed
 * order, then passes the chosen field through Resolve with the system colour that suits that
 * state.
 */
#include "cell_list/cell_colours.h"

namespace qm {

CellColour Resolve(COLORREF value, SysColour fallback)
{
    if (value == kClrDefault)
        return CellColour{true, fallback, 0};
    // kClrNone takes this path too and stays recognisable to None(). The sys member is held at
    // Window so that equal RGB colours compare equal.
    return CellColour{false, SysColour::Window, value};
}

CellColour CellTextColour(const CListCellInfo& info, const CellLook& look, bool ignoreSelection, bool forceSelection)
{
    // Forced selection wins even when ignoreSelection is set.
    if ((!ignoreSelection && info.selected) || forceSelection) {
        if (look.focusedCell && look.listFocused)
            return Resolve(info.focusedCellTextColour, SysColour::HighlightText);
        return Resolve(info.selectedTextColour, look.listFocused ? SysColour::HighlightText : SysColour::WindowText);
    }
    if (info.hot)
        return Resolve(info.hotTextColour, SysColour::HotLight);
    return Resolve(info.textColour, SysColour::WindowText);
}

CellColour CellBackgroundColour(const CListCellInfo& info, const CellLook& look, bool ignoreSelection)
{
    if (ignoreSelection || !info.selected)
        return Resolve(info.backgroundColour, SysColour::Window);
    if (look.focusedCell && look.listFocused)
        return Resolve(info.focusedCellBackground, SysColour::HotLight);
    const COLORREF selected = look.listFocused ? info.selectedBackgroundFocused : info.selectedBackgroundUnfocused;
    // A selection colour set in the record takes precedence over the hot-row colour below.
    if (selected != kClrDefault)
        return Resolve(selected, SysColour::Highlight);
    if (!look.cellNavigation && info.hot)
        return Resolve(kClrDefault, SysColour::HotLight);
    return Resolve(kClrDefault, look.listFocused ? SysColour::Highlight : SysColour::BtnFace);
}

} // namespace qm
