// The laser-head position dialog on a drawing of known bounds.
#include "undo/undo_history.h"

#include "machine_ui/laser_head_pos_dlg.h"
#include "panel_test_fixture.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

using machine::CLaserHeadPosDlg;

// The dialog works on global settings, origin and undo history, so each test gets a new drawing
// and TearDown clears the history.
class HeadPosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawing = std::make_unique<panel_test::PanelDocument>();
    }
    void TearDown() override
    {
        // The dialog reacts to recorded changes, so it goes before the history is cleared; the
        // drawing goes last, as the history was recorded from it.
        dialog.reset();
        g_UndoHistory.Clear();
        drawing.reset();
    }
    // Spans x 10 to 110 and y 20 to 70, so its centre is 60, 45.
    void AddBox() { drawing->AddRect(10, 20, 100, 50, 0x0000FF); }
    void Open()
    {
        dialog = std::make_unique<CLaserHeadPosDlg>();
        dialog->SetViewRedraw([this] { ++redraws; });
        dialog->show();
        QApplication::processEvents();
    }
    QLineEdit* X() const { return dialog->Control<QLineEdit>(CLaserHeadPosDlg::kEditX); }
    QLineEdit* Y() const { return dialog->Control<QLineEdit>(CLaserHeadPosDlg::kEditY); }
    void Click(int anchor) { dialog->Control<QRadioButton>(CLaserHeadPosDlg::kAnchorButtons[anchor])->click(); }

    std::unique_ptr<panel_test::PanelDocument> drawing;
    std::unique_ptr<CLaserHeadPosDlg> dialog;
    int redraws = 0;
};

TEST_F(HeadPosTest, AnchorsShowTheirPositionAndSetTheOrigin)
{
    AddBox();
    g_ProjectParams.LaserHeadPos = HEAD_CENTER;
    Open();
    EXPECT_TRUE(dialog->Control<QRadioButton>(1017)->isChecked());
    // Opening marks the stored anchor but sets no origin; that takes a click.
    EXPECT_TRUE(X()->text().isEmpty()); // no origin set
    // Y is shown with its sign turned, so the centre reads 60, -45. Corner anchors lie 0.002 off
    // the box: 10 - 0.002 gives 9.998 and 70 - 0.002 gives -69.998.
    const struct {
        int anchor;
        const char *x, *y;
    } table[] = {{HEAD_LEFT_UP, "9.998", "-20.002"}, {HEAD_CENTER, "60.000", "-45.000"},
                 {HEAD_RIGHT_DOWN, "110.002", "-69.998"}};
    for (const auto& row : table) {
        Click(row.anchor);
        EXPECT_EQ(X()->text(), QString::fromLatin1(row.x));
        EXPECT_EQ(Y()->text(), QString::fromLatin1(row.y));
        EXPECT_EQ(g_ProjectParams.LaserHeadPos, row.anchor);
        EXPECT_EQ(g_UserOrigin.UserOriginSet, 1);
        EXPECT_EQ(dialog->Control<QRadioButton>(CLaserHeadPosDlg::kAnchorButtons[row.anchor])->isChecked(), true);
    }
    // The origin keeps drawing coordinates: 69.998 is stored where the field shows -69.998.
    EXPECT_DOUBLE_EQ(g_UserOrigin.UserOriginX, 110.002);
    EXPECT_DOUBLE_EQ(g_UserOrigin.UserOriginY, 69.998);
    EXPECT_GT(redraws, 0);
}

TEST_F(HeadPosTest, TypedOriginAndItsRefusals)
{
    AddBox();
    Open();
    // The origin follows each text change at once, without a button. The typed 5 is stored as -5.
    X()->setText(QStringLiteral("7"));
    Y()->setText(QStringLiteral("5"));
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 1);
    EXPECT_EQ(g_UserOrigin.UserOriginX, 7);
    EXPECT_EQ(g_UserOrigin.UserOriginY, -5);
    Y()->setText(QStringLiteral("abc")); // not a number: the origin stays
    EXPECT_EQ(g_UserOrigin.UserOriginY, -5);
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 1);
    // An empty field differs from a wrong one: it clears the set flag but leaves the last value of
    // -5.
    Y()->clear();
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 0);
    EXPECT_EQ(g_UserOrigin.UserOriginY, -5);
}

TEST_F(HeadPosTest, EmptyDrawingAnchorChangesOnlyTheAnchor)
{
    g_UserOrigin = {1, 3, 4};
    Open();
    EXPECT_EQ(X()->text(), QStringLiteral("3.000"));
    EXPECT_EQ(Y()->text(), QStringLiteral("-4.000"));
    // Without shapes there are no bounds to place the anchor on, so the origin is unset while the
    // old numbers stay on show.
    Click(HEAD_RIGHT_UP);
    EXPECT_EQ(g_ProjectParams.LaserHeadPos, HEAD_RIGHT_UP);
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 0);
    EXPECT_EQ(X()->text(), QStringLiteral("3.000"));
}

TEST_F(HeadPosTest, ShowPositionOnlyWithTheOriginSetAndRecordedChangeRefreshes)
{
    AddBox();
    Open();
    // With no origin set the call is ignored and the fields stay empty.
    dialog->ShowPosition(1, 2);
    EXPECT_TRUE(X()->text().isEmpty());
    g_UserOrigin = {1, 12.5, 30};
    dialog->ShowPosition(12.5, 30);
    EXPECT_EQ(X()->text(), QStringLiteral("12.500"));
    EXPECT_EQ(Y()->text(), QStringLiteral("-30.000"));
    // Recording alone triggers the refresh; the test makes no call to the dialog.
    g_UndoHistory.RecordShape(drawing->document.GetHead(), 0);
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 0);
    EXPECT_EQ(X()->text(), QStringLiteral("9.998")); // the anchor's place, origin still clear
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 0);
}

} // namespace
