// CColorComboBox: a drop-down list whose entries are colour bars. Each entry
// has a text (drawn right of the item, where it is not seen) and its colour
// (0x00BBGGRR) in Qt::UserRole; the closed box shows the current entry's bar.
#pragma once

#include "cell_list/list_cell_info.h"

#include <QComboBox>

class QPainter;

namespace qm::ui {

class CColorComboBox : public QComboBox {
public:
    explicit CColorComboBox(QWidget* parent = nullptr);

    // Appends an entry; its index.
    int AddColor(const QString& text, COLORREF colour);
    COLORREF ColorAt(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct ColourItemState {
    bool selected = false;
    bool focused = false;
    bool disabled = false;
    bool hasItem = true; // false for the closed box without a current entry
};

// The bar of an item: the item shrunk by 2 on every side, its right edge at
// the item's width.
QRect ColourBarRect(const QRect& item);

// Draws one entry: the background (highlight when selected), the focus
// rectangle, then the bar in its colour (the disabled text colour when
// disabled) framed in black.
void PaintColourItem(QPainter& painter, const QRect& item, const QPalette& palette, const ColourItemState& state,
                     COLORREF colour, const QString& text);

} // namespace qm::ui
