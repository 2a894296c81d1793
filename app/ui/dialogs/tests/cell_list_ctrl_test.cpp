/*
 * Tests the cell list with mouse, key and wheel events sent to it, and checks what it reports to
 * its owner. FakeOwner supplies the cells, changes or vetoes edits and records the calls; the
 * fixture shows three rows with six columns laid out to match FakeOwner's switch, so the two have
 * to be changed together. Texts, colours and the search by typed keys have tests of their own
 * outside the fixture.
 */
#include "dialogs/cell_list_ctrl.h"

#include "../src/cell_list_model_p.h"
#include "dialogs/keyed_dialog.h"
#include "dialogs/system_colours.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::ui {
namespace {

// An owner like the control panel's layer list: column 0 the eye image on
// the layer colour, column 5 the editable passes; column 3 is vetoed by the
// owner and column 4 is 4 pixels wide.
class FakeOwner : public ICellListOwner {
public:
    void GetCellInfo(CListCellInfo& info) override
    {
        ++requests;
        const size_t row = static_cast<size_t>(info.item);
        switch (info.subItem) {
        case 0:
            // Image 0 is the open state and 1 the blank one. The remainder keeps the row inside
            // the six-element arrays.
            info.image = visible[row % 6] ? 0 : 1;
            info.noSelectionColours = true;
            // As a COLORREF this is red, which the painting test looks for in the picture.
            info.backgroundColour = 0x0000FF;
            info.textColour = 0xFFFFFF;
            break;
        case 2: info.text = "A&B"; break;
        case 3: info.text = "veto"; info.editable = true; break;
        case 4: info.text = "thin"; info.editable = true; break;
        case 5: info.text = times[row % 6]; info.editable = true; break;
        default: info.text = "Cut"; break;
        }
    }
    bool BeginLabelEdit(int, int subItem, QString& text) override
    {
        if (subItem == 3)
            return false;
        // The prefix shows that the editor opens with the text the owner returned and not with the
        // cell's: "2" becomes "x2".
        text = QStringLiteral("x") + text;
        return true;
    }
    void EndLabelEdit(int item, int subItem, const QString* text) override
    {
        // A null pointer reports a cancelled edit, and is kept as an empty optional to tell it
        // apart from an edit that ended with an empty text.
        ends.push_back({item, subItem, text ? std::optional<QString>(*text) : std::nullopt});
    }
    void CellClicked(const ListCellHit& hit) override
    {
        clicks.push_back(hit);
        // Just a hit on the image toggles the row; a click beside it in column 0 is recorded and
        // nothing more.
        if (hit.subItem == 0 && hit.onImage)
            visible[static_cast<size_t>(hit.item) % 6] = !visible[static_cast<size_t>(hit.item) % 6];
    }
    void CellDoubleClicked(const ListCellHit& hit) override { doubleClicks.push_back(hit); }

    struct End { int item, subItem; std::optional<QString> text; };
    std::vector<End> ends;
    std::vector<ListCellHit> clicks;
    std::vector<ListCellHit> doubleClicks;
    bool visible[6] = {true, true, true, true, true, true};
    std::string times[6] = {"1", "2", "3", "4", "5", "6"};
    int requests = 0;
};

class CellListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = std::make_unique<CCellListCtrl>(owner);
        const int widths[6] = {30, 60, 60, 60, 4, 60};
        for (int w : widths)
            list->InsertColumn(CellColumn{QStringLiteral("c"), w, ColumnAlignment::Left});
        list->SetImageList(MakeEyeImages());
        list->SetCellNavigation(false);
        list->SetItemCount(3);
        list->resize(400, 200);
        list->show();
        // The shown list is laid out before a test asks visualRect for click positions.
        QApplication::processEvents();
    }

    QPoint CellCentre(int row, int column) const { return list->visualRect(list->model()->index(row, column)).center(); }
    QPoint EyePoint(int row) const
    {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        // Eight pixels from the left edge lies on the image, while the cell's centre need not.
        return QPoint(r.left() + 8, r.center().y());
    }
    // Sends a whole double click: the first press and release, the double-click event and the last
    // release. The list thus sees the single click that comes before a real double click.
    void DoubleClick(QPoint at)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }

    // The list keeps using the owner, so the owner is declared first and destroyed last.
    FakeOwner owner;
    std::unique_ptr<CCellListCtrl> list;
};

TEST(CellColourHelper, ColorrefIsBlueGreenRed)
{
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
    // The lowest byte, 0x56, is red and the highest, 0x12, is blue.
    EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    QPalette palette;
    EXPECT_EQ(SystemColour(palette, SysColour::BtnFace), palette.color(QPalette::Button));
    EXPECT_EQ(SystemColour(palette, SysColour::HotLight), palette.color(QPalette::Link));
    // kClrNone has to stay "no colour" and not turn into the window colour given beside it.
    EXPECT_FALSE(CellQColor(palette, Resolve(kClrNone, SysColour::Window)).isValid());
}

TEST_F(CellListTest, DoubleClickEditsTheOwnersTextAndEnterDeliversItOnce)
{
    DoubleClick(CellCentre(1, 5));
    QLineEdit* editor = list->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("id1001"));
    // Row 1 holds "2" and the owner adds its prefix. The cursor stands at the end with nothing
    // selected, so the typed 7 is appended and gives "x27".
    EXPECT_EQ(editor->text(), QStringLiteral("x2"));
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(editor->cursorPosition(), 2);
    ASSERT_EQ(owner.doubleClicks.size(), 1u);
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Events are run before the count, so a second delivery posted for later would show up as
    // well.
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(owner.ends.size(), 1u);
    EXPECT_EQ(owner.ends[0].item, 1);
    EXPECT_EQ(owner.ends[0].subItem, 5);
    EXPECT_EQ(owner.ends[0].text, QStringLiteral("x27"));
    EXPECT_EQ(list->Editor(), nullptr);
}

TEST_F(CellListTest, EscapeCancelsAndAWheelTurnCommits)
{
    ASSERT_NE(list->BeginCellEdit(0, 5), nullptr);
    QTest::keyClick(list->Editor(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(owner.ends.size(), 1u);
    // Escape still ends the edit with a call to the owner, but without a text.
    EXPECT_FALSE(owner.ends[0].text.has_value());

    ASSERT_NE(list->BeginCellEdit(2, 5), nullptr);
    const QPoint at = CellCentre(2, 1);
    // One notch down, sent to the viewport over column 1 and not to the editor. The edit of row 2,
    // opened as "x3", has to end with its text kept.
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    QApplication::processEvents();
    ASSERT_EQ(owner.ends.size(), 2u);
    EXPECT_EQ(owner.ends[1].text, QStringLiteral("x3"));
    EXPECT_EQ(list->Editor(), nullptr);

    // A second edit ends the first one keeping its text.
    ASSERT_NE(list->BeginCellEdit(0, 5), nullptr);
    // No events are run after this call, so the first edit must have been delivered while the
    // second one was starting.
    ASSERT_NE(list->BeginCellEdit(1, 5), nullptr);
    ASSERT_EQ(owner.ends.size(), 3u);
    EXPECT_EQ(owner.ends[2].item, 0);
    EXPECT_EQ(owner.ends[2].text, QStringLiteral("x1"));
}

TEST_F(CellListTest, NoEditorOnTheEyeANonEditableCellAThinColumnOrAVeto)
{
    DoubleClick(EyePoint(0));
    EXPECT_EQ(list->Editor(), nullptr);
    DoubleClick(CellCentre(0, 1));
    EXPECT_EQ(list->Editor(), nullptr);
    // Column 4 is editable for the owner, so its width of 4 pixels is what refuses the editor
    // here.
    EXPECT_EQ(list->BeginCellEdit(0, 4), nullptr);
    DoubleClick(CellCentre(0, 3));
    EXPECT_EQ(list->Editor(), nullptr);
    // Columns run from 0 to 5 and rows from 0 to 2, so both of these lie just past the end. A
    // refused edit has not begun and must not report an end either.
    EXPECT_EQ(list->BeginCellEdit(0, 6), nullptr);
    EXPECT_EQ(list->BeginCellEdit(3, 5), nullptr);
    EXPECT_TRUE(owner.ends.empty());
}

TEST_F(CellListTest, ARealDoubleClickOnTheEyeTogglesOnce)
{
    DoubleClick(EyePoint(1));
    QApplication::processEvents();
    // Of the two presses in a double click one counts as a click; two would toggle the eye back to
    // where it was.
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_TRUE(owner.clicks[0].onImage);
    EXPECT_FALSE(owner.visible[1]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, EyePoint(1));
    EXPECT_TRUE(owner.visible[1]); // the blank image is hit as well
    // About 24 pixels into the 30-pixel cell, to the right of the image: the click arrives, but
    // not as a hit on it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(1, 0) + QPoint(10, 0));
    ASSERT_EQ(owner.clicks.size(), 3u);
    EXPECT_FALSE(owner.clicks[2].onImage);
}

TEST_F(CellListTest, EnterInTheListLeavesItsDialogOpen)
{
    KeyedDialog dialog(1002, "Ok");
    auto* layout = new QVBoxLayout(&dialog);
    FakeOwner dialogOwner;
    auto* inner = new CCellListCtrl(dialogOwner, &dialog);
    inner->InsertColumn(CellColumn{QStringLiteral("c"), 60, ColumnAlignment::Left});
    inner->SetCellNavigation(false);
    inner->SetItemCount(2);
    layout->addWidget(inner);
    QPushButton* ok = dialog.MakeButton(1, "Ok");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    // Return in a QDialog normally presses the default button, which would accept this one. The
    // list has to keep the key to itself, so the dialog stays open with its result still 0.
    dialog.SetDefaultButton(1);
    dialog.show();
    inner->setFocus();
    QTest::keyClick(inner, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST(CellListFind, TypedKeysFindRowsInTheFocusedColumn)
{
    // Keys typed within the input interval, and the current row after each.
    struct Case {
        const char* keys;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"b", {1}},             // a new search starts below the current row
        {"be", {1, 3}},         // the text grows and is found from the current row on
        {"aaa", {2, 5, 0}},     // one key again and again steps on, wrapping
        {"BE", {1, 3}},         // case does not matter
        {"bx", {1, 1}},         // nothing found: the row stays
    };
    const int interval = QApplication::keyboardInputInterval();
    // A minute between keys keeps the keys of one case in one search, however slowly the test
    // runs. The setting belongs to the whole application, so the old value is put back at the end.
    QApplication::setKeyboardInputInterval(60000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        FakeOwner owner;
        const std::string texts[6] = {"apple", "Banana", "avocado", "berry", "cherry", "Apricot"};
        // The texts go into column 5, the one FakeOwner reads from times. From "apple" in row 0,
        // "b" finds "Banana" in row 1; "be" no longer fits it and moves on to "berry" in row 3.
        // Repeated "a" steps to rows 2 and 5 and wraps to 0.
        std::copy(std::begin(texts), std::end(texts), owner.times);
        // A new list for each case, so no typed text is left over from the one before.
        CCellListCtrl list(owner);
        for (int w : {30, 60, 60, 60, 4, 60})
            list.InsertColumn(CellColumn{QStringLiteral("c"), w, ColumnAlignment::Left});
        list.SetItemCount(6);
        list.show();
        list.setCurrentIndex(list.model()->index(0, 0));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&list, Qt::Key_Right); // the focused column moves to 5
        ASSERT_EQ(list.FocusedColumn(), 5);
        std::vector<int> rows;
        for (const char* k = c.keys; *k != 0; ++k) {
            QTest::keyClicks(&list, QString(QChar(*k)));
            rows.push_back(list.currentIndex().row());
        }
        EXPECT_EQ(rows, c.rows);
        // Column 5 is editable, yet typing searches and must not open the editor.
        EXPECT_EQ(list.Editor(), nullptr);
    }
    QApplication::setKeyboardInputInterval(interval);
}

TEST_F(CellListTest, ShrinkingCommitsTheEditAndKeepsTheSelection)
{
    list->SetItemCount(5);
    list->selectRow(1);
    ASSERT_NE(list->BeginCellEdit(4, 5), nullptr);
    // Row 4 disappears while it is being edited. Its text, "x5", is still delivered under the old
    // row number and before SetItemCount returns, as no events are run in between.
    list->SetItemCount(3);
    ASSERT_EQ(owner.ends.size(), 1u);
    EXPECT_EQ(owner.ends[0].item, 4);
    EXPECT_EQ(owner.ends[0].text, QStringLiteral("x5"));
    // Row 1 is among the three rows that remain, so its selection has to survive.
    ASSERT_TRUE(list->selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(list->ItemCount(), 3);
}

TEST_F(CellListTest, TheLayerColourCellIsPaintedInItsColourEvenWhenSelected)
{
    list->selectRow(0);
    list->setFocus();
    const QImage image = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    // Two pixels in from the top right corner, clear of the eye image, the selected cell still has
    // the layer's red and not the highlight colour. The cell compared below is in an unselected
    // row and shows the plain base colour.
    EXPECT_EQ(QColor(image.pixel(cell.right() - 2, cell.top() + 2)), QColor(255, 0, 0));
    const QRect other = list->visualRect(list->model()->index(2, 1));
    EXPECT_EQ(QColor(image.pixel(other.right() - 2, other.top() + 2)), list->palette().color(QPalette::Base));
}

TEST(CellText, AmpersandIsDrawnAsItStands)
{
    const QFontMetrics metrics(QApplication::font());
    // Qt's text drawing can take an ampersand as a mnemonic mark; the cell text must keep it. In
    // 200 pixels the text fits and comes back unchanged, while the long one in 30 pixels has to be
    // shortened.
    EXPECT_EQ(CellDisplayText(QStringLiteral("A&B"), metrics, 200), QStringLiteral("A&B"));
    EXPECT_NE(CellDisplayText(QStringLiteral("a long text that does not fit"), metrics, 30),
              QStringLiteral("a long text that does not fit"));
}

} // namespace
} // namespace qm::ui
