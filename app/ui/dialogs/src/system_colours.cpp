/*
 * Turns COLORREF values and system colour roles into Qt colours, the roles being looked up in the
 * palette given. CellQColor chooses between the two for a cell.
 */
#include "dialogs/system_colours.h"

namespace qm::ui {

QColor ToQColor(COLORREF colour)
{
    // Red is in the lowest byte: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

QColor SystemColour(const QPalette& palette, SysColour colour)
{
    switch (colour) {
    case SysColour::Window: return palette.color(QPalette::Base);
    case SysColour::WindowText: return palette.color(QPalette::Text);
    case SysColour::Highlight: return palette.color(QPalette::Highlight);
    case SysColour::HighlightText: return palette.color(QPalette::HighlightedText);
    case SysColour::BtnFace: return palette.color(QPalette::Button);
    case SysColour::HotLight: return palette.color(QPalette::Link);
    case SysColour::InactiveCaptionText: return palette.color(QPalette::Disabled, QPalette::WindowText);
    }
    return palette.color(QPalette::Base);
}

QColor CellQColor(const QPalette& palette, const CellColour& colour)
{
    if (colour.system)
        return SystemColour(palette, colour.sys);
    if (colour.None())
        return QColor();
    return ToQColor(colour.rgb);
}

} // namespace qm::ui
