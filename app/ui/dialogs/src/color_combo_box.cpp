/*
 * Paints a combo box whose entries are shown as colour bars. The popup rows and the closed field
 * both go through PaintColourItem: the delegate fills the item state from the style option,
 * paintEvent from the widget itself. The colour travels as an unsigned integer in the item's
 * UserRole data, written by AddColor and read by ColorAt and the delegate, so all three must agree
 * on role and type.
 */
#include "dialogs/color_combo_box.h"

#include "dialogs/system_colours.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace qm::ui {
namespace {

class ColourBarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ColourItemState state;
        state.selected = (option.state & QStyle::State_Selected) != 0;
        state.focused = (option.state & QStyle::State_HasFocus) != 0;
        state.disabled = (option.state & QStyle::State_Enabled) == 0;
        PaintColourItem(*painter, option.rect, option.palette, state,
                        static_cast<COLORREF>(index.data(Qt::UserRole).toUInt()), index.data().toString());
    }
};

} // namespace

CColorComboBox::CColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // The combo box is the delegate's parent and frees it.
    setItemDelegate(new ColourBarDelegate(this));
}

// Appends without looking for duplicates, so the new entry is the last one and its index is
// count() - 1.
int CColorComboBox::AddColor(const QString& text, COLORREF colour)
{
    addItem(text, QVariant::fromValue(static_cast<uint>(colour)));
    return count() - 1;
}

// An index without an item, such as -1, gives an invalid variant and so 0, which is also the value
// of black. Callers have to check the index to tell the two apart.
COLORREF CColorComboBox::ColorAt(int index) const
{
    return static_cast<COLORREF>(itemData(index, Qt::UserRole).toUInt());
}

void CColorComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Emptied so that the style has no label of its own to draw; PaintColourItem gets the text
    // separately.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // PaintColourItem fills its whole rectangle, so it gets only the edit field; the full widget
    // rectangle would cover the frame and the arrow.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    ColourItemState state;
    state.focused = hasFocus();
    state.disabled = !isEnabled();
    // With no current entry ColorAt returns 0; hasItem keeps that from appearing as a black bar.
    state.hasItem = currentIndex() != -1;
    PaintColourItem(painter, field, palette(), state, ColorAt(currentIndex()), currentText());
}

QRect ColourBarRect(const QRect& item)
{
    return QRect(QPoint(item.left() + 2, item.top() + 2), QPoint(item.width() - 1, item.bottom() - 2));
}

void PaintColourItem(QPainter& painter, const QRect& item, const QPalette& palette, const ColourItemState& state,
                     COLORREF colour, const QString& text)
{
    // The caller's painter is shared, in the popup with the other rows, so pen and brush are put
    // back at the end.
    painter.save();
    const QColor background = palette.color(state.selected ? QPalette::Highlight : QPalette::Base);
    const QColor windowText = palette.color(QPalette::Text);
    // Selected text is the inverse of the palette's text colour, not its highlighted text: (0, 0,
    // 0) becomes (255, 255, 255), while a middle grey of 128 becomes 127 and hardly changes.
    QColor textColour = state.selected ? QColor(255 - windowText.red(), 255 - windowText.green(), 255 - windowText.blue())
                                       : windowText;
    painter.fillRect(item, background);
    if (state.focused) {
        QStyleOptionFocusRect focus;
        focus.rect = item;
        focus.palette = palette;
        focus.backgroundColor = background;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter);
    }
    if (state.hasItem) {
        QColor bar = ToQColor(colour);
        // A disabled entry loses its own colour: bar and text share the inactive one.
        if (state.disabled)
            bar = textColour = SystemColour(palette, SysColour::InactiveCaptionText);
        painter.setPen(textColour);
        painter.drawText(QRect(item.right() + 1, item.top(), item.width(), item.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        const QRect barRect = ColourBarRect(item);
        painter.fillRect(barRect, bar);
        painter.setPen(QColor(0, 0, 0));
        painter.setBrush(Qt::NoBrush);
        // A one pixel outline covers one column and one row more than the rectangle's size, so a
        // bar 10 wide is outlined with width 9 to stay inside the fill.
        painter.drawRect(barRect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

} // namespace qm::ui
