/*
 * Checks the colour entries of the combo box by reading single pixels back. The first test paints
 * entries straight into an image and probes bar, frame and surround. The second grabs a real
 * closed box before and after colours are added, taking its probe point from the same
 * ColourBarRect that the first test pins down.
 */
#include "dialogs/color_combo_box.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace qm::ui {
namespace {

QImage PaintEntry(const ColourItemState& state, COLORREF colour, const QPalette& palette)
{
    // Magenta is none of the colours expected below, so a probed pixel that was left unpainted
    // fails the test.
    QImage image(80, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    PaintColourItem(painter, QRect(0, 0, 80, 20), palette, state, colour, QString());
    return image;
}

TEST(ColourCombo, AnEntryIsAColourBarInABlackFrame)
{
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(10, 20, 200));
    palette.setColor(QPalette::Base, QColor(250, 250, 240));
    ColourItemState selected;
    selected.selected = true;
    // A COLORREF keeps red in its low byte, so 0x0000FF must come out as QColor(255, 0, 0).
    const QImage red = PaintEntry(selected, 0x0000FF, palette);
    EXPECT_EQ(QColor(red.pixel(40, 10)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(red.pixel(40, 2)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(red.pixel(2, 10)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(red.pixel(40, 0)), palette.color(QPalette::Highlight));
    // Both corners are inclusive: in 20 rows the bar spans rows 2 to 17, leaving two rows of
    // background above and below.
    EXPECT_EQ(ColourBarRect(QRect(0, 0, 80, 20)), QRect(QPoint(2, 2), QPoint(79, 17)));

    const QImage white = PaintEntry({}, 0xFFFFFF, palette);
    EXPECT_EQ(QColor(white.pixel(40, 10)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(white.pixel(40, 17)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(white.pixel(40, 0)), palette.color(QPalette::Base));

    ColourItemState disabled;
    disabled.disabled = true;
    EXPECT_EQ(QColor(PaintEntry(disabled, 0x0000FF, palette).pixel(40, 10)),
              palette.color(QPalette::Disabled, QPalette::WindowText));
}

TEST(ColourCombo, TheClosedBoxShowsTheCurrentBarOrOnlyItsBackground)
{
    CColorComboBox combo;
    combo.resize(120, 26);
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect = combo.rect();
    // The style decides where the edit field lies, so the probe point is computed instead of
    // fixed.
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const QPoint centre = ColourBarRect(field).center();

    const QImage empty = combo.grab().toImage();
    EXPECT_EQ(QColor(empty.pixel(centre)), combo.palette().color(QPalette::Base));

    EXPECT_EQ(combo.AddColor(QString(), 0x0000FF), 0);
    EXPECT_EQ(combo.AddColor(QString(), 0x00FF00), 1);
    EXPECT_EQ(combo.ColorAt(1), 0x00FF00u);
    combo.setCurrentIndex(1);
    const QImage green = combo.grab().toImage();
    EXPECT_EQ(QColor(green.pixel(centre)), QColor(0, 255, 0));
}

} // namespace
} // namespace qm::ui
