/*
 * Prepares cell records, decides whether a cell shows as selected, and finds rows by typed prefix.
 */
#include "cell_list/list_cell_info.h"

namespace qm {

CListCellInfo ResetCellInfo(const CellRequest& request)
{
    CListCellInfo info;
    info.item = request.item;
    info.subItem = request.subItem;
    info.selected = request.selected;
    info.hot = request.hot;
    info.hasImageList = request.hasImageList;
    if (!request.fullRowSelect)
        info.imageKeepsBackground = true;
    switch (request.alignment) {
    // The alignment bit is added to the default format, so 0x8024 becomes 0x8025 for centred text.
    case ColumnAlignment::Center: info.textFormat = kFormatDefault | kFormatCenter; break;
    case ColumnAlignment::Right: info.textFormat = kFormatDefault | kFormatRight; break;
    case ColumnAlignment::Left: info.textFormat = kFormatDefault | kFormatLeft; break;
    }
    return info;
}

bool CellSelected(bool rowSelected, int subItem, bool fullRowSelect, bool listFocused, bool showSelectionAlways)
{
    if (!rowSelected)
        return false;
    // Without full-row selection only column 0 shows the selection.
    if (subItem != 0 && !fullRowSelect)
        return false;
    return listFocused || showSelectionAlways;
}

namespace {

// Bytes outside A to Z pass unchanged, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const std::string& text, std::string_view search)
{
    if (text.size() < search.size())
        return false;
    for (size_t i = 0; i < search.size(); ++i)
        if (Lower(text[i]) != Lower(search[i]))
            return false;
    return true;
}

} // namespace

int FindCellText(int count, int start, std::string_view search, const std::function<std::string(int)>& textOf)
{
    if (count <= 0)
        return -1;
    // A start outside the list falls back to row 0 and is not an error.
    if (start < 0 || start >= count)
        start = 0;
    int row = start;
    // Testing before comparing with start lets a one-row list be searched, and each row is asked
    // for at most once.
    do {
        if (StartsWithNoCase(textOf(row), search))
            return row;
        row = row + 1 < count ? row + 1 : 0;
    } while (row != start);
    return -1;
}

} // namespace qm
