// The layer work-parameter dialog, its pages and the two small dialogs:
// typed text against stored values, the second head, switching layers,
// Cancel, and the feed dialog's limits.
#include "machine_ui/work_param_dlg.h"
#include "panel_test_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using machine::CWorkParamSetDlg;

// COLORREF holds red in the low byte and blue in the third.
constexpr qm::COLORREF kRed = 0x0000FF;
constexpr qm::COLORREF kBlue = 0xFF0000;

// Needs a drawing and the language table but no controller, so it does not build on the panel
// fixture.
class WorkParamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawing = std::make_unique<panel_test::PanelDocument>();
        g_LanguageTable.LoadFile(QM_SOURCE_DIR "/app/settings/language/files/lang_english.ini");
        // One rectangle for each colour, so that both colours have a layer for Slot to find.
        for (qm::COLORREF c : {kRed, kBlue})
            drawing->AddRect(0, 0, 10, 10, c);
    }
    void TearDown() override
    {
        // Destroyed before the drawing whose layers and shapes it works on.
        dialog.reset();
        drawing.reset();
        g_LanguageTable = CLanguageTable();
    }
    // Looked up by colour each time, so no test depends on which slot a layer was given.
    static int Slot(qm::COLORREF c) { return FindLayerByColor(c); }
    static LayerParam& Layer(qm::COLORREF c) { return g_LayerTable[static_cast<std::size_t>(Slot(c))]; }
    void Open(qm::COLORREF c)
    {
        // The runner looks at nested only when a dialog is opened, so a test may set it after
        // Open. Without one it returns 0, which is QDialog::Rejected.
        dialog = std::make_unique<CWorkParamSetDlg>(nullptr, [this](QDialog& d) { return nested ? nested(d) : 0; });
        dialog->SetLayer(Slot(c), Layer(c), LayerVisible);
        dialog->show();
        QApplication::processEvents();
    }
    static QLineEdit* Edit(qm::ui::KeyedDialog& page, int id) { return page.Control<QLineEdit>(id); }

    qm::ui::MessageRecorder recorder;
    std::unique_ptr<panel_test::PanelDocument> drawing;
    std::unique_ptr<CWorkParamSetDlg> dialog;
    std::function<int(QDialog&)> nested;
};

// Numbers outside a field's range are moved to its limit and accepted, while text that is not a
// usable number refuses the whole dialog. The limits differ by page: 150 becomes 100 for CutPower1
// but stays 150 for HolePower1.
TEST_F(WorkParamTest, TypedTextIsLimitedOrRefused)
{
    Open(kRed);
    struct Row {
        qm::ui::KeyedDialog* page;
        int id;
        const char* typed;
        // A function and not a value, because the stored number exists only after accept; read
        // while the table is built, it would be the old one.
        std::function<double()> stored;
        double expected;
    };
    const Row table[] = {
        {&dialog->CutPage(), 1031, "150", [&] { return dialog->WorkingCopy().CutParam.CutPower1; }, 100},
        {&dialog->CutPage(), 1021, "-1", [&] { return dialog->WorkingCopy().CutParam.CutOverlap; }, 0},
        {&dialog->HolePage(), 1097, "150", [&] { return dialog->WorkingCopy().HoleParam.HolePower1; }, 150},
        {&dialog->HolePage(), 1019, "500", [&] { return dialog->WorkingCopy().HoleParam.Interval; }, 100},
        {&dialog->EngravePage(), 1027, "0", [&] { return dialog->WorkingCopy().EngraveParam.EngraveStepLen; }, 0.0001},
        {&dialog->GradePage(), 1025, "0", [&] { return dialog->WorkingCopy().GradeParam.GradeLength; }, 0.0001},
        {&dialog->GradePage(), 1040, "0", [&] { return dialog->WorkingCopy().GradeParam.GradeStepLength; }, 0.0001},
    };
    // All fields are typed before the single accept, which shows that it stores every page and not
    // just the one in front.
    for (const Row& row : table)
        Edit(*row.page, row.id)->setText(QString::fromUtf8(row.typed));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    for (const Row& row : table)
        EXPECT_DOUBLE_EQ(row.stored(), row.expected) << row.id << " " << row.typed;

    // Starts again from the layer table. accept put its results in WorkingCopy only, which is why
    // CutPower1 is back at 40 below and not at 100.
    Open(kRed);
    const double speed = dialog->WorkingCopy().CutParam.CutSpeed;
    // Number parsers commonly take "nan" as valid, so it needs a refusal of its own. The valid 10
    // in the next field must not be stored either, as OK takes all fields or none.
    Edit(dialog->CutPage(), 1030)->setText(QStringLiteral("nan"));
    Edit(dialog->CutPage(), 1031)->setText(QStringLiteral("10"));
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(recorder.Requests().size(), 1u);
    EXPECT_TRUE(recorder.Requests()[0].text.endsWith(QStringLiteral("Please enter a number.")));
    dialog->reject();
    EXPECT_EQ(dialog->WorkingCopy().CutParam.CutSpeed, speed);
    EXPECT_EQ(dialog->WorkingCopy().CutParam.CutPower1, 40); // nothing stored
}

// The three delays have different lower limits: -2000 is raised to -1000 for DelayAfterOpen, -5
// stays for DelayBeforeClose, and -5 becomes 0 for DelayBeforeOpen.
TEST_F(WorkParamTest, DelaysDialogLimitsOnOk)
{
    Open(kRed);
    nested = [](QDialog& d) {
        d.show();
        // A cast to a reference throws if EditDelays opens some other dialog, so a wrong dialog
        // cannot pass unnoticed.
        auto& delays = dynamic_cast<machine::CAdvanceCutParamDlg&>(d);
        delays.Control<QLineEdit>(1019)->setText(QStringLiteral("-2000"));
        delays.Control<QLineEdit>(1163)->setText(QStringLiteral("-5"));
        delays.Control<QLineEdit>(1162)->setText(QStringLiteral("-5"));
        delays.accept();
        return delays.result();
    };
    dialog->CutPage().EditDelays();
    EXPECT_EQ(dialog->CutPage().Block.DelayAfterOpen, -1000);
    EXPECT_EQ(dialog->CutPage().Block.DelayBeforeClose, -5);
    EXPECT_EQ(dialog->CutPage().Block.DelayBeforeOpen, 0);
}

// A HeaderDistance of 0 stands for a single head. The fields of the second head are then disabled,
// but OK keeps their stored values, here 33, so they are still there once a second head is set up.
TEST_F(WorkParamTest, SingleHeadDisablesSecondHeadFieldsAndKeepsThem)
{
    g_SysConfig.WorkBench.HeaderDistance = 0;
    Layer(kRed).CutParam.CutPower2 = 33;
    Open(kRed);
    for (auto [page, id] : {std::pair<qm::ui::KeyedDialog*, int>{&dialog->CutPage(), 1033}, {&dialog->CutPage(), 1034},
                            {&dialog->EngravePage(), 1026}, {&dialog->GradePage(), 1039},
                            {&dialog->GradePage(), 1024}, {&dialog->HolePage(), 1020}})
        EXPECT_FALSE(Edit(*page, id)->isEnabled()) << id;
    dialog->accept();
    EXPECT_EQ(dialog->WorkingCopy().CutParam.CutPower2, 33);
    // The dialog is opened again after this change, and the new one has the field enabled.
    g_SysConfig.WorkBench.HeaderDistance = 100;
    Open(kRed);
    EXPECT_TRUE(Edit(dialog->CutPage(), 1033)->isEnabled());
}

// A work mode outside the known ones, here 7, is shown as mode 0 with the first button checked.
// Clicking button 1016 selects mode 3, which is stored as WORK_MODE_HOLE.
TEST_F(WorkParamTest, ModesPagesAndOutputFlag)
{
    Layer(kRed).WorkMode = 7;
    Open(kRed);
    EXPECT_EQ(dialog->ShownMode(), 0);
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("id1013"))->isChecked());
    dialog->findChild<QRadioButton*>(QStringLiteral("id1016"))->click();
    EXPECT_EQ(dialog->ShownMode(), 3);
    // The box works in reverse: ticking it stores Output as 0.
    dialog->findChild<QCheckBox*>(QStringLiteral("id1043"))->setChecked(true);
    dialog->accept();
    EXPECT_EQ(dialog->WorkingCopy().WorkMode, WORK_MODE_HOLE);
    EXPECT_EQ(dialog->WorkingCopy().Output, 0);
}

// Changing to another layer writes the one being left straight into the layer table, without
// waiting for OK. A later Cancel drops only the edits of the layer then shown.
TEST_F(WorkParamTest, SwitchStoresTheLayerLeftAndCancelKeepsIt)
{
    Open(kRed);
    Edit(dialog->CutPage(), 1030)->setText(QStringLiteral("12.5"));
    // The list follows the output order and not the slots, so with two layers blue is in row 0 if
    // it is output first and otherwise in row 1. The -1 marks a list without a second row.
    const int blueRow = dialog->List().model()->rowCount() > 1 ? (Slot(kBlue) == GetLayerAtOutputPos(0) ? 0 : 1) : -1;
    dialog->CellClicked({blueRow, 0, false, false});
    EXPECT_EQ(dialog->CurrentSlot(), Slot(kBlue));
    EXPECT_EQ(Layer(kRed).CutParam.CutSpeed, 12.5);
    Edit(dialog->CutPage(), 1030)->setText(QStringLiteral("99"));
    dialog->reject();
    // Red keeps the 12.5 stored by the switch, while the 99 typed for blue is lost and blue stays
    // at 40.
    EXPECT_EQ(Layer(kRed).CutParam.CutSpeed, 12.5);
    EXPECT_EQ(Layer(kBlue).CutParam.CutSpeed, 40);
}

TEST_F(WorkParamTest, CancelPutsHiddenObjectsBack)
{
    Open(kRed);
    // SetUp adds the red rectangle first, and the test relies on it being the head of the list.
    CShape* red = drawing->document.GetHead();
    const int redRow = Slot(kRed) == GetLayerAtOutputPos(0) ? 0 : 1;
    // With the third value true, the click hides the layer instead of merely selecting it. The
    // shape disappears at once, before OK, so Cancel has something to undo.
    dialog->CellClicked({redRow, 0, true, false});
    EXPECT_EQ(red->IsShown(), 0);
    EXPECT_EQ(dialog->Flags()[static_cast<std::size_t>(Slot(kRed))], 0);
    dialog->reject();
    EXPECT_EQ(red->IsShown(), 1);
}

// Stored values outside the limits are corrected for display: a speed of 0 shows as 0.10 and a
// delay of 20000 as 10000. OK applies the lower speed limit again to what was typed.
TEST_F(WorkParamTest, FeedDialogLimitsWhenOpenedAndOnOk)
{
    g_SoftConfig.FeedSpeed = 0;
    g_SoftConfig.FeedDelay = 20000;
    machine::CAdvanceOutDlg feed;
    feed.show();
    QApplication::processEvents();
    EXPECT_EQ(feed.Control<QLineEdit>(1018)->text(), QStringLiteral("0.10"));
    EXPECT_EQ(feed.Control<QLineEdit>(1019)->text(), QStringLiteral("10000"));
    // The corrected delay is already in the global record here, before OK has been pressed.
    EXPECT_EQ(g_SoftConfig.FeedDelay, 10000);
    feed.Control<QLineEdit>(1018)->setText(QStringLiteral("0"));
    feed.Control<QLineEdit>(1017)->setText(QStringLiteral("12.5"));
    feed.accept();
    EXPECT_EQ(feed.result(), QDialog::Accepted);
    // Compared with a float constant, since 0.1 as a double is not equal to the nearest float.
    EXPECT_EQ(g_SoftConfig.FeedSpeed, 0.1f);
    EXPECT_EQ(g_SoftConfig.FeedLen, 12.5f);
}

} // namespace
