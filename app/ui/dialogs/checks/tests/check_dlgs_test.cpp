// The clip-box, simulation-speed, data-check and image-net dialogs against
// their settings, a fake controller link and a fake check job.
#include "form_test_support.h"

#include "checks/bmp_net_dlg.h"
#include "checks/clip_box_dlg.h"
#include "checks/data_check_dlg.h"
#include "checks/simulate_speed_dlg.h"
#include "document/tessel_doc.h"
#include "groups/select_shape.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "view/view_commands.h"

#include <QLabel>
#include <QSlider>
#include <QTest>

#include <array>
#include <cfloat>

namespace qm::ui::test {
namespace {

// Records each move as six floats, flag and mode first, so that a test can compare a whole call
// with one array. It starts out disconnected.
class FakeLink final : public ClipBoxLink {
public:
    bool IsConnected() const override { return connected; }
    void MoveEdge(std::uint8_t flag, std::uint8_t mode, float a, float b, float c, float d) override
    {
        sent.push_back({static_cast<float>(flag), static_cast<float>(mode), a, b, c, d});
    }
    bool connected = false;
    std::vector<std::array<float, 6>> sent;
};

using ClipBoxTest = FormDialogTest;
using SimulateSpeedTest = FormDialogTest;
using BmpNetTest = FormDialogTest;

TEST_F(ClipBoxTest, SaveHoldsTheLimitsAndStaysOpen)
{
    FakeLink link;
    const Make make = [&](SoftConfig& record) { return std::make_unique<CClipBoxDlg>(record, link, nullptr, &table); };
    // Each row gives a field, the typed text and the value expected in the record, or no value
    // where the text must be refused. A speed of 0 is raised to 0.1, and 1e39, which no float can
    // hold, ends as FLT_MAX.
    ExpectTyped(make, CClipBoxDlg::Bindings(), CClipBoxDlg::kSave, false,
                {{1017, "0", 0.1}, {1017, "35.5", 35.5}, {1017, "1e39", FLT_MAX}, {1018, "150", 100.0},
                 {1019, "-5", 0.0}, {1019, "42", 42.0}, {1020, "2.25", 2.25}, {1020, "101", 100.0},
                 {1018, "12abc", std::nullopt}});
    ExpectEveryNumberFieldRefuses(make, CClipBoxDlg::Bindings(), CClipBoxDlg::kSave);
    // Save works on the settings alone and sends nothing to the controller.
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(ClipBoxTest, OpeningHoldsTheLimitsAndSavedPowerShowsAgain)
{
    FakeLink link;
    // Both values start outside their limits, one below 0.1 and one above 100, so that opening has
    // something to correct in the record itself.
    config.ClipSpeed = 0.0f;
    config.ClipBlank = 250.0f;
    {
        CClipBoxDlg dialog(config, link, nullptr, &table);
        dialog.show();
        EXPECT_FLOAT_EQ(config.ClipSpeed, 0.1f);
        EXPECT_FLOAT_EQ(config.ClipBlank, 100.0f);
        DialogDriver driver(dialog);
        EXPECT_EQ(driver.Text(1017), QStringLiteral("0.1"));
        EXPECT_EQ(driver.Text(1020), QStringLiteral("100.00"));
        // 150 is over the limit, so Save stores 100, and that is the text the second dialog shows
        // at the end.
        Type(dialog, 1018, QStringLiteral("150"));
        driver.Click(CClipBoxDlg::kSave);
        EXPECT_FLOAT_EQ(config.ClipPower1, 100.0f);
        // Typed after the save and dropped by Escape, so the second power keeps its 50.
        Type(dialog, 1019, QStringLiteral("70"));
        driver.PressEscape(); // ends without saving
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_FLOAT_EQ(config.ClipPower2, 50.0f);
    CClipBoxDlg again(config, link, nullptr, &table);
    again.show();
    EXPECT_EQ(DialogDriver(again).Text(1018), QStringLiteral("100.0"));
}

TEST_F(ClipBoxTest, ClipBoxRunsOnlyOnAClickWithAController)
{
    FakeLink link;
    CClipBoxDlg dialog(config, link, nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    // Without a controller the click neither sends a move nor closes the dialog.
    driver.Click(1);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_TRUE(dialog.isVisible());

    link.connected = true;
    Type(dialog, 1017, QStringLiteral("80"));
    // Enter in a number field must not trigger the clip box button, even with the controller
    // connected.
    for (int id : {1017, 1018, 1019, 1020})
        driver.PressEnter(id);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_TRUE(dialog.isVisible());

    driver.Click(1);
    ASSERT_EQ(link.sent.size(), 1u);
    // Flag 1, mode 0 and four zeros: the 80 typed above has no place in the call.
    EXPECT_EQ(link.sent[0], (std::array<float, 6>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(driver.Result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FLOAT_EQ(config.ClipSpeed, 20.0f); // the edits are neither stored nor sent
}

TEST_F(SimulateSpeedTest, OpeningHoldsTheLevelAndOkStoresTheSlider)
{
    struct Case {
        int opening;
        int shown;
    };
    // A level below the range opens at 0, one above it at 50, and 30 is kept. The corrected level
    // is in the record before a button is pressed.
    for (const Case c : {Case{-5, 0}, Case{80, 50}, Case{30, 30}}) {
        SCOPED_TRACE(c.opening);
        SoftConfig record;
        record.SimulateSpeedLevel = c.opening;
        CSimulateSpeedDlg dialog(record, nullptr, &table);
        dialog.show();
        auto* slider = dialog.Control<QSlider>(1159);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 50);
        EXPECT_EQ(slider->value(), c.shown);
        EXPECT_EQ(record.SimulateSpeedLevel, c.shown);
        // Home goes to 0 and each Right adds one, so the slider ends at 2 whatever the opening
        // level was.
        QTest::keyClick(slider, Qt::Key_Home);
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_Right);
        // Cancel leaves the record at the corrected opening level, although the slider stands at
        // 2.
        DialogDriver(dialog).Click(2);
        EXPECT_EQ(record.SimulateSpeedLevel, c.shown);
        // The slider is not touched again before OK. The stored 2 is the position left over from
        // the cancelled round, so a second show must not reload the slider from the record.
        dialog.show();
        DialogDriver(dialog).Click(1);
        EXPECT_EQ(record.SimulateSpeedLevel, 2);
    }
}

TEST_F(BmpNetTest, DotSizeAndStepHoldTheirLimits)
{
    const Make make = [&](SoftConfig& record) { return std::make_unique<CBmpNetDlg>(record, nullptr, &table); };
    // The dot size takes whole numbers from 1 to 255: 7.9 is refused, while 99999999999, too large
    // for a 32-bit integer, is held to 255. The step runs from 0.01 to 10, and an empty text is
    // refused.
    ExpectTyped(make, CBmpNetDlg::Bindings(), 1, true,
                {{1130, "0", 1.0}, {1130, "-2", 1.0}, {1130, "5", 5.0}, {1130, "300", 255.0},
                 {1130, "99999999999", 255.0}, {1130, "7.9", std::nullopt}, {1131, "20", 10.0},
                 {1131, "0.001", 0.01}, {1131, "0.5", 0.5}, {1131, "", std::nullopt}});
    ExpectEveryNumberFieldRefuses(make, CBmpNetDlg::Bindings(), 1);
}

TEST_F(BmpNetTest, OpeningStoresTheHeldValuesEvenOnCancel)
{
    // A size of 0 becomes 1 and a step of 20 becomes 10 at opening. Escape then drops the typed 9
    // but does not bring the two bad values back.
    config.BmpNetSize = 0;
    config.EngraveStepLen = 20.0f;
    CBmpNetDlg dialog(config, nullptr, &table);
    dialog.show();
    DialogDriver driver(dialog);
    EXPECT_EQ(driver.Text(1130), QStringLiteral("1"));
    EXPECT_EQ(driver.Text(1131), QStringLiteral("10.00"));
    Type(dialog, 1130, QStringLiteral("9"));
    driver.PressEscape();
    EXPECT_EQ(config.BmpNetSize, 1);
    EXPECT_FLOAT_EQ(config.EngraveStepLen, 10.0f);
}

// Puts shapes on the global shape list and runs the dialog with a fake job inside the real
// CheckAndSelect, so that the selection and the shown count are tested together.
class DataCheckTest : public FormDialogTest {
protected:
    CShape* Add()
    {
        // The list takes the shape over; the destructor deletes it with the rest.
        auto* shape = new CShape;
        g_ShapeList->AddTail(shape);
        return shape;
    }
    // A check whose job lists `listed` and reports `outcome`.
    DataCheckRun FakeCheck(std::vector<CShape*> listed, ViewJobOutcome outcome)
    {
        // The job captures the fixture and reads its settings when it is called, not when it is
        // made, which lets a test see what was stored before the run. The listed shapes are copied
        // into it.
        return [this, listed, outcome] {
            ++runs;
            optionsAtRun = {config.IfOverlapCheck, config.IfCloseCheck};
            return CheckAndSelect([listed, outcome](CShapeList& found) {
                for (CShape* s : listed)
                    found.AddTail(s);
                return outcome;
            });
        };
    }
    std::vector<CShape*> Selection() const
    {
        // A copy, so it can be compared after the selection has changed.
        return {g_Selection->GetChildren().begin(), g_Selection->GetChildren().end()};
    }
    QString ResultText(CDataCheckDlg& dialog) { return dialog.Control<QLabel>(CDataCheckDlg::kResult)->text(); }

    ~DataCheckTest() override
    {
        // The selection refers to shapes that the list owns, so it is emptied before they are
        // deleted.
        g_Selection->RemoveAllChildren();
        g_ShapeList->DeleteAll();
    }

    CTesselDoc doc;
    int runs = 0;
    // The tests store 0 or 1 in these options, so -1 means that no check has run.
    std::pair<int, int> optionsAtRun{-1, -1};
};

TEST_F(DataCheckTest, AFinishedCheckSelectsEachListedShapeOnceAndCountsThem)
{
    CShape* a = Add();
    CShape* b = Add();
    CShape* c = Add();
    // Another shape is selected beforehand, to show that a finished check replaces the selection
    // instead of adding to it.
    CShapeList before;
    before.AddTail(c);
    g_Selection->SelectList(&before);
    // The job lists a twice. It is selected and counted once, so the result is 2 and not 3.
    CDataCheckDlg dialog(config, FakeCheck({a, b, a}, {1, false}), nullptr, &table);
    dialog.show();
    EXPECT_TRUE(ResultText(dialog).isEmpty());
    DialogDriver(dialog).Click(CDataCheckDlg::kCheck);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Selection(), (std::vector<CShape*>{a, b}));
    // The count follows the translated label directly; "T:" is the mark of the test table's texts.
    EXPECT_EQ(ResultText(dialog), QStringLiteral("T:CheckResult2"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DataCheckTest, ACancelledCheckShowsNoCountAndLeavesTheSelection)
{
    CShape* a = Add();
    CShape* c = Add();
    CShapeList before;
    before.AddTail(c);
    g_Selection->SelectList(&before);
    // A finished run comes first, to show that this setup does give a count of 1 and that the
    // empty results below come from the outcome.
    CDataCheckDlg dialog(config, FakeCheck({a}, {1, false}), nullptr, &table);
    dialog.show();
    DialogDriver(dialog).Click(CDataCheckDlg::kCheck);
    EXPECT_EQ(ResultText(dialog), QStringLiteral("T:CheckResult1"));
    // Either a first value of 0 or a set second value makes the check count as not finished.
    for (const ViewJobOutcome outcome : {ViewJobOutcome{0, false}, ViewJobOutcome{1, true}}) {
        // The finished run above selected a, so the starting selection has to be set up again for
        // each outcome.
        g_Selection->RemoveAllChildren();
        g_Selection->SelectList(&before);
        CDataCheckDlg again(config, FakeCheck({a}, outcome), nullptr, &table);
        again.show();
        DialogDriver(again).Click(CDataCheckDlg::kCheck);
        EXPECT_EQ(Selection(), std::vector<CShape*>{c});
        EXPECT_TRUE(ResultText(again).isEmpty());
    }
}

TEST_F(DataCheckTest, CheckStoresTheOptionsFirstAndEnterRunsIt)
{
    config.IfOverlapCheck = 1;
    config.IfCloseCheck = 0;
    // Above the limit of 2, so opening has to lower it.
    config.OverlapErrLen = 7.0f;
    CDataCheckDlg dialog(config, FakeCheck({}, {1, false}), nullptr, &table);
    dialog.show();
    EXPECT_FLOAT_EQ(config.OverlapErrLen, 2.0f); // stored back at opening
    DialogDriver driver(dialog);
    EXPECT_EQ(driver.Text(1127), QStringLiteral("2.00"));
    // The click turns the overlap option from 1 to 0. The job must see the 0, which proves that
    // the fields are stored before it runs.
    driver.Click(1126);
    // Check is the default button, so Enter in the tolerance field runs it.
    driver.PressEnter(1127);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(optionsAtRun, (std::pair<int, int>{0, 0}));
    // A finished check that found nothing does show its 0, unlike one that was cancelled.
    EXPECT_EQ(ResultText(dialog), QStringLiteral("T:CheckResult0"));
    EXPECT_TRUE(dialog.isVisible());
    Type(dialog, 1127, QStringLiteral("abc"));
    driver.Click(CDataCheckDlg::kCheck);
    EXPECT_EQ(runs, 1); // a refused tolerance runs nothing
}

TEST_F(DataCheckTest, ToleranceTable)
{
    const Make make = [&](SoftConfig& record) {
        // With an empty job the button still stores the fields, which is what this table looks at.
        return std::make_unique<CDataCheckDlg>(record, DataCheckRun{}, nullptr, &table);
    };
    // The tolerance is held between 0.01 and 2. Hexadecimal and "nan" are refused, although the C
    // library's number parser would take both.
    ExpectTyped(make, CDataCheckDlg::Bindings(), CDataCheckDlg::kCheck, false,
                {{1127, "0.5", 0.5}, {1127, "5", 2.0}, {1127, "0", 0.01}, {1127, "-3", 0.01},
                 {1127, "2.0000001", 2.0}, {1127, "0x10", std::nullopt}, {1127, "nan", std::nullopt}});
    ExpectEveryNumberFieldRefuses(make, CDataCheckDlg::Bindings(), CDataCheckDlg::kCheck);
}

} // namespace
} // namespace qm::ui::test
