// Colour values of the settings and drawings (0x00BBGGRR) as Qt colours, and
// the system colours as roles of a palette.
#pragma once

#include "cell_list/cell_colours.h"

#include <QColor>
#include <QPalette>

namespace qm::ui {

QColor ToQColor(COLORREF colour);

// Window: Base; window text: Text; highlight: Highlight and HighlightedText;
// button face: Button; hot light: Link; inactive caption text: WindowText
// of the disabled group.
QColor SystemColour(const QPalette& palette, SysColour colour);

// The resolved colour, or an invalid QColor for "do not paint".
QColor CellQColor(const QPalette& palette, const CellColour& colour);

} // namespace qm::ui
