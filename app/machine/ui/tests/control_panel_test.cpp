// The control panel against the simulator: the poll, the reservation of a
// job, hold-to-jog and hold-to-fire, the machine buttons, the axis groups,
// the settings and the layer list.
#include "panel_test_fixture.h"

#include "builder/work_program.h"
#include "machine_ui/work_param_dlg.h"
#include "program/bin_program_record.h"
#include "worker/job_state.h"
#include "panel/layer_rows.h"
#include "sim_controller.h"
#include "workthread/model_freeze.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <thread>

namespace {

using machine::ControlPanel;
using ptest::PanelTest;

// Request codes the tests look for in the simulator's log, to prove what was sent and also what
// was not.
constexpr std::uint16_t kStateCode = 1000;
constexpr std::uint16_t kDeclStop = 4, kHome = 36, kEnter = 29, kStartMove = 30, kSetSpeed = 31, kSetDir = 32;
constexpr std::uint16_t kLaserOn = 200, kLaserPower = 201, kRunBox = 202, kStepMove = 1080;
constexpr std::uint16_t kRun = 1003, kPause = 1006, kStop = 1007, kContinue = 2014;
// Makes the simulator leave a request unanswered; the count given to script() says how many times.
const sim::Fault kSilent{sim::Fault::Kind::Silent};

QString Control(const char* key)
{
    std::string text;
    g_LanguageTable.GetControlText(key, text);
    return QString::fromStdString(text);
}

// The float fields of the last request of a code.
std::vector<float> FloatsOf(const sim::SimController& controller, std::uint16_t code)
{
    // Stays empty when the code was not requested, so callers check the size before indexing.
    std::vector<float> values;
    for (const auto& r : controller.requests())
        if (r.code == code) {
            // Starts afresh at each match, which leaves the values of the last request. The loop
            // stops before the frame's two trailing bytes: with two floats the frame has 18 bytes,
            // offsets 8 and 12 are read, and 16 fails because 20 is more than 16.
            values.clear();
            // Payload after the 8 header bytes of the frame (address,
            // function, sequence, code, length); floats are little-endian.
            for (std::size_t at = 8; at + 4 <= r.raw.size() - 2; at += 4) {
                float f = 0;
                // Copied bytewise because a float inside the frame need not be aligned.
                std::memcpy(&f, r.raw.data() + at, 4);
                values.push_back(f);
            }
        }
    return values;
}

// Opens the panel without connecting, so a test can look at the unconnected state first.
class PanelPollTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        sim_ = &AddSim(3, "laser", false);
        Open();
    }
    mtest::SimDevice* sim_ = nullptr;
};

TEST_F(PanelPollTest, StatesShowNamePlusStateText)
{
    panel->UpdateMachineState();
    Settle();
    EXPECT_EQ(panel->StateText(), Control("UnConnected"));
    Connect();
    // State 99 has no text of its own and falls back to the plain connected text.
    const std::pair<std::uint8_t, const char*> table[] = {{1, "Idle"},    {2, "Homing"},   {3, "Running"},
                                                          {5, "Pausing"}, {21, "Cliping"}, {22, "Edging"},
                                                          {99, "Connected"}};
    for (const auto& [state, key] : table) {
        sim_->controller.set_state(state);
        panel->UpdateMachineState();
        Settle();
        EXPECT_EQ(panel->StateText(), QStringLiteral("COM3:laser-") + Control(key)) << key;
    }
}

TEST_F(PanelPollTest, SilentControllerNeverHoldsTheTickAndLeavesTheText)
{
    Connect();
    sim_->controller.set_state(1);
    panel->UpdateMachineState();
    Settle();
    const QString before = panel->StateText();
    // Only the next state request goes unanswered, which keeps that read pending while the second
    // tick comes.
    sim_->controller.script(kStateCode, kSilent, 1);
    QElapsedTimer timer;
    timer.start();
    panel->UpdateMachineState();
    panel->UpdateMachineState(); // one read in flight: no second one
    // Both ticks return at once although the answer is missing, so the wait does not happen on the
    // UI thread.
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_TRUE(panel->PollInFlight());
    Settle();
    EXPECT_FALSE(panel->PollInFlight());
    EXPECT_EQ(panel->StateText(), before);
    // One request from the first poll and one unanswered: the second tick added none, and the lost
    // answer was not asked for again.
    EXPECT_EQ(sim_->controller.count(kStateCode), 2u);
}

TEST_F(PanelPollTest, TimersHaveTheirIntervals)
{
    EXPECT_EQ(panel->PollTimer().interval(), ControlPanel::kPollMs);
    EXPECT_EQ(panel->AutoConnectTimer().interval(), ControlPanel::kAutoConnectMs);
    EXPECT_TRUE(panel->AutoConnectTimer().isSingleShot());
    // Called directly, so the test need not wait for the single-shot timer.
    panel->AutoConnect();
    Settle();
    EXPECT_TRUE(connection.IsControllerConnected());
}

// A job owns the link: ticks meanwhile send nothing.
TEST_F(PanelTest, NoStateRequestWhileAJobDownloads)
{
    // Set up by hand to give the port its own options. The port is declared last and so is
    // destroyed before the controller it serves.
    sim::SimController controller;
    sim::SimStore store(controller);
    sim::SimPtyPort pty(controller, folder.path(), 4, sim::SimPtyPort::Options{20000, std::chrono::milliseconds(-1)});
    store.set_setting("MachineName", "paced");
    store.set_hardware_id(240);
    ASSERT_TRUE(pty.plug());
    Open();
    Connect(4);
    const std::size_t before = controller.count(kStateCode);
    // From here until ReleaseFromJob the handle belongs to the job, and the poll has to stay off
    // the link.
    const ControllerHandle handle = link->ReserveForJob();
    std::vector<std::uint8_t> program(64 * 1024, 0x5A);
    // Written by the job thread and read by this one. -1 means the download has not finished yet.
    std::atomic<int> result{-1};
    std::thread job([&] { result = QMXDownMemBinProgram(handle, program.data(), static_cast<std::uint32_t>(program.size()), "job"); });
    QElapsedTimer timer;
    timer.start();
    // Keeps ticking while the download runs, with qWait letting queued events through. The time
    // limit ends only the ticking; join still waits for the job.
    while (result.load() < 0 && timer.elapsed() < 60000) {
        panel->UpdateMachineState();
        QTest::qWait(100);
    }
    job.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(controller.count(kStateCode), before);
    link->ReleaseFromJob();
    panel->UpdateMachineState();
    Settle();
    // Exactly one more request shows that the poll resumes after the release.
    EXPECT_EQ(controller.count(kStateCode), before + 1);
    // The simulator and its port are locals of this test, while the connection belongs to the
    // fixture and outlives them. It is closed while they still exist.
    connection.DisconnectController();
    EXPECT_EQ(controller.violations(), std::vector<std::string>{});
}

class PanelMachineTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        sim_ = &AddSim(3);
        // The normal and the slow jog speed differ, and the tests can tell by the setting
        // requested which one was used.
        sim_->store.set_setting("JogSpeed1", "300");
        sim_->store.set_setting("JogLowSpeed1", "30");
        sim_->store.set_setting("UnitPulses1", "0.0031875");
        Open();
        Connect();
    }
    // Emits the signals directly instead of clicking, so a test can do other things while the
    // button counts as held.
    void Press(int id) { emit Find<QPushButton>(id)->pressed(); }
    void Release(int id) { emit Find<QPushButton>(id)->released(); }
    std::size_t Count(std::uint16_t code) const { return sim_->controller.count(code); }
    mtest::SimDevice* sim_ = nullptr;
};

TEST_F(PanelMachineTest, HeldJogStartsSlowAndReleaseStops)
{
    Find<QCheckBox>(ControlPanel::kSlower)->setChecked(true);
    Press(ControlPanel::kXPlus);
    Settle();
    // With the slow box checked, the speed is taken from the low jog setting.
    EXPECT_EQ(sim_->CountText("JogLowSpeed1=?"), 1u);
    for (std::uint16_t code : {kEnter, kSetSpeed, kSetDir, kStartMove})
        EXPECT_EQ(Count(code), 1u) << code;
    // No stop goes out while the button is still held.
    EXPECT_EQ(Count(kDeclStop), 0u);
    Release(ControlPanel::kXPlus);
    Settle();
    EXPECT_EQ(Count(kDeclStop), 1u);
    // The first release already ended the jog, so there is nothing left to stop.
    Release(ControlPanel::kXPlus); // a second release sends nothing
    Settle();
    EXPECT_EQ(Count(kDeclStop), 1u);
}

TEST_F(PanelMachineTest, AModalBoxWhileHeldStopsFirst)
{
    Press(ControlPanel::kYPlus);
    Settle();
    // A value no real count reaches here: if the box did not open, the check below fails.
    std::size_t stopsWhenOpened = 99;
    dialogs.onClipBox = [&] {
        // The stop is sent by the executor. Draining it first makes the count show what was sent
        // before the box opened.
        link->Executor().Drain();
        stopsWhenOpened = Count(kDeclStop);
    };
    panel->OnClipBox();
    EXPECT_EQ(stopsWhenOpened, 1u);
}

TEST_F(PanelMachineTest, LaserFiresAtTheLimitedPowerAndReleaseAlwaysSwitchesOff)
{
    Find<QLineEdit>(ControlPanel::kPower)->setText(QStringLiteral("150"));
    Press(ControlPanel::kLaser);
    Settle();
    EXPECT_EQ(Find<QPushButton>(ControlPanel::kLaser)->text(), Control("LaserOff"));
    // The request carries two power values, and both have to be held to the limit: 150 is sent as
    // 100.
    const std::vector<float> power = FloatsOf(sim_->controller, kLaserPower);
    ASSERT_GE(power.size(), 2u);
    EXPECT_EQ(power[0], 100.0f);
    EXPECT_EQ(power[1], 100.0f);
    EXPECT_EQ(Count(kLaserOn), 1u);
    // The state read is made to fail just before the release. Switching off must not depend on it.
    sim_->controller.script(kStateCode, kSilent, 1);
    Release(ControlPanel::kLaser);
    Settle();
    // The same code switches on and off, so the second request is the one that turns the laser
    // off.
    EXPECT_EQ(Count(kLaserOn), 2u);
    EXPECT_EQ(Find<QPushButton>(ControlPanel::kLaser)->text(), Control("Laser"));
    panel->SavePanelSettings();
    // The limited value is stored, not the 150 that was typed.
    EXPECT_EQ(g_SoftConfig.TestPower, 100.0f);
}

TEST_F(PanelMachineTest, PressesRefusedWhileRunningOrWithBadText)
{
    // Text that is not a number refuses the press before anything is sent, so the release has no
    // laser to switch off.
    Find<QLineEdit>(ControlPanel::kPower)->setText(QStringLiteral("abc"));
    Press(ControlPanel::kLaser);
    Release(ControlPanel::kLaser);
    Settle();
    EXPECT_EQ(Count(kLaserPower), 0u);
    EXPECT_EQ(Count(kLaserOn), 0u);
    panel->SavePanelSettings();
    EXPECT_EQ(g_SoftConfig.TestPower, 40.0f); // the stored setting stays

    // Without an answer about the state the jog is refused, and its release sends no stop either.
    sim_->controller.script(kStateCode, kSilent, 1);
    Press(ControlPanel::kXMinus);
    Release(ControlPanel::kXMinus);
    Settle();
    EXPECT_EQ(Count(kEnter), 0u);
    EXPECT_EQ(Count(kDeclStop), 0u);
}

TEST_F(PanelMachineTest, StepMovesOnceByTheTypedLength)
{
    Find<QCheckBox>(ControlPanel::kStep)->setChecked(true);
    EXPECT_TRUE(Find<QLineEdit>(ControlPanel::kStepLength)->isEnabled());
    Find<QLineEdit>(ControlPanel::kStepLength)->setText(QStringLiteral("2.5"));
    Press(ControlPanel::kXMinus);
    Release(ControlPanel::kXMinus);
    Settle();
    EXPECT_EQ(Count(kStepMove), 1u);
    // A step ends by itself. It uses one request of its own, with neither the enter nor the stop
    // of a held jog.
    EXPECT_EQ(Count(kDeclStop), 0u);
    EXPECT_EQ(Count(kEnter), 0u);
    const sim::SimAxis x = sim_->machine->state().axes[0];
    // The minus button gives the typed length its sign: 2.5 becomes -2.5.
    EXPECT_FLOAT_EQ(x.target - x.position, -2.5f);
}

TEST_F(PanelMachineTest, DatumRunBoxPauseAndStop)
{
    panel->OnDatum(ControlPanel::kDatumXY);
    Settle();
    std::vector<std::uint8_t> axes;
    for (const auto& r : sim_->controller.requests())
        if (r.code == kHome)
            axes.push_back(r.raw[8]);
    EXPECT_EQ(axes, (std::vector<std::uint8_t>{0, 1}));
    panel->OnRunBox();
    panel->OnPause();
    panel->OnStop();
    Settle();
    EXPECT_EQ(Count(kRunBox), 1u);
    EXPECT_EQ(Count(kPause), 1u);
    EXPECT_EQ(Count(kStop), 1u);
}

TEST_F(PanelTest, StartContinuesRunsOrLeavesARunningJob)
{
    auto& sim = AddSim(3, "laser", false);
    Open();
    Connect();
    // The counts are totals over the whole loop, as the simulator is not reset between rows. State
    // 5 continues once, state 3 adds nothing, and state 1 adds one run while the continue total
    // stays at 1.
    const struct {
        std::uint8_t state;
        std::size_t runs, continues;
    } table[] = {{5, 0, 1}, {3, 0, 1}, {1, 1, 1}};
    for (const auto& row : table) {
        sim.controller.set_state(row.state);
        // Taken anew for each row. A start reads the state once to decide and, if it sent
        // something, once more to refresh the text.
        const std::size_t polls = sim.controller.count(kStateCode);
        panel->OnStart();
        Settle();
        EXPECT_EQ(sim.controller.count(kRun), row.runs) << int(row.state);
        EXPECT_EQ(sim.controller.count(kContinue), row.continues) << int(row.state);
        // Running: not even the state refresh.
        EXPECT_EQ(sim.controller.count(kStateCode), polls + (row.state == 3 ? 1 : 2)) << int(row.state);
    }
    // When the state cannot be read, start reports a failure and sends neither run nor continue.
    sim.controller.script(kStateCode, kSilent, 1);
    panel->OnStart();
    Settle();
    EXPECT_EQ(Messages(), std::vector<QString>{Control("Failed")});
}

TEST_F(PanelTest, StartPauseAndStopShowTheirStates)
{
    auto& sim = AddSim(3, "laser", false);
    sim.store.add_program("job", sim::Bytes(36, 0));
    // Long enough for the program to be still running at every step below, so it does not turn
    // idle by itself.
    sim.store.set_run_length(std::chrono::milliseconds(60000));
    Open();
    Connect();
    // Start runs the controller's current program, so one has to be chosen first.
    ASSERT_EQ(QMXSetCurProgramFile(connection.Handle(), "job"), 0);
    // The second OnStart meets a paused job and continues it. Each step relies on the state the
    // one before it left.
    const std::pair<void (ControlPanel::*)(), const char*> steps[] = {
        {&ControlPanel::OnStart, "Running"}, {&ControlPanel::OnPause, "Pausing"},
        {&ControlPanel::OnStart, "Running"}, {&ControlPanel::OnStop, "Idle"}};
    for (const auto& [action, key] : steps) {
        (panel.get()->*action)();
        Settle();
        EXPECT_EQ(panel->StateText(), QStringLiteral("COM3:laser-") + Control(key)) << key;
    }
}

TEST_F(PanelTest, WithoutALinkTheMachineButtonsSendNothing)
{
    auto& sim = AddSim(3);
    Open();
    panel->OnStart();
    panel->OnDatum(ControlPanel::kDatumZ);
    emit Find<QPushButton>(ControlPanel::kXPlus)->pressed();
    emit Find<QPushButton>(ControlPanel::kXPlus)->released();
    Settle();
    // No request of any kind, so a press does not open a connection by itself.
    EXPECT_TRUE(sim.controller.requests().empty());
    EXPECT_FALSE(connection.IsControllerConnected());
}

TEST_F(PanelTest, AxisGroupsFollowTheCardType)
{
    Open();
    const struct {
        std::int32_t card;
        bool z, u;
    } table[] = {{222, false, false}, {323, true, false}, {3231, true, false}, {240, true, true}};
    // Changing the setting alone does not touch the buttons; ShowAxisButtons has to be called
    // after it. Card 222 shows neither group, 323 and 3231 show Z, and 240 shows both.
    for (const auto& row : table) {
        g_SysConfig.CardType = row.card;
        panel->ShowAxisButtons();
        for (int id : {ControlPanel::kZPlus, ControlPanel::kDatumZ, ControlPanel::kZMinus})
            EXPECT_EQ(Find<QPushButton>(id)->isVisible(), row.z) << row.card;
        for (int id : {ControlPanel::kUPlus, ControlPanel::kDatumU, ControlPanel::kUMinus})
            EXPECT_EQ(Find<QPushButton>(id)->isVisible(), row.u) << row.card;
    }
}

TEST_F(PanelTest, SettingsAreLimitedWhenShownAndStored)
{
    // Set before Open, because the panel takes its fields from the settings when it opens.
    g_SoftConfig.StepMoveLen = 20000;
    g_SoftConfig.WorkCount = 0;
    g_SoftConfig.IfStepMove = 0;
    Open();
    EXPECT_EQ(Find<QLineEdit>(ControlPanel::kStepLength)->text(), QStringLiteral("10000.00"));
    EXPECT_EQ(Find<QLineEdit>(ControlPanel::kTimes)->text(), QStringLiteral("1"));
    EXPECT_FALSE(Find<QLineEdit>(ControlPanel::kStepLength)->isEnabled());
    // A number that is too large is cut to the limit, here 10000, while "nan" is refused like
    // other text that is no number.
    Find<QLineEdit>(ControlPanel::kDelay)->setText(QStringLiteral("1e10"));
    Find<QLineEdit>(ControlPanel::kTimes)->setText(QStringLiteral("nan"));
    Find<QCheckBox>(ControlPanel::kImmediate)->setChecked(true);
    // Opening the file manager first stores the panel's settings, which is what the checks below
    // rely on.
    panel->OnDownload();
    EXPECT_EQ(dialogs.fileManagers, 1);
    EXPECT_EQ(g_SoftConfig.WorkDelay, 10000);
    EXPECT_EQ(g_SoftConfig.WorkCount, 1); // refused text keeps the setting, held to 1..10000
    EXPECT_EQ(g_SoftConfig.IfImmediateOut, 1);
    EXPECT_EQ(g_SoftConfig.StepMoveLen, 10000.0f);
}

TEST_F(PanelTest, ClipBoxReportsWhenNotAvailable)
{
    Open();
    dialogs.clipBoxAvailable = false;
    panel->OnClipBox();
    EXPECT_EQ(Messages(), std::vector<QString>{Control("DialogNotAvailable")});
}

class PanelLayersTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Red is in the low byte of these colours, so 0x0000FF is red and 0xFF0000 is blue. Two
        // colours give two layers.
        red_ = AddRect(0, 0, 10, 10, 0x0000FF);
        AddRect(20, 0, 10, 10, 0xFF0000);
        Open();
    }
    qm::ListCellHit Hit(int row, int column, bool onImage = false) const { return {row, column, onImage, false}; }
    // Looked up again at each call, since moving layers changes the rows.
    int RedRow() const { return panel->Rows().Row(FindLayerByColor(0x0000FF)); }
    CShape* red_ = nullptr;
};

TEST_F(PanelLayersTest, EmptyDrawingLeavesTheListButtonsInert)
{
    drawing->selection.RemoveAllChildren();
    drawing->document.DeleteAll();
    // Refreshes at once instead of waiting for the event loop.
    panel->RefreshNow();
    EXPECT_EQ(panel->List().ItemCount(), 0);
    // A full copy of the table, compared byte by byte at the end to catch a change in any layer.
    const auto table = g_LayerTable;
    panel->OnUpMove();
    panel->OnDownMove();
    panel->OnAll();
    panel->CellDoubleClicked(Hit(0, 1));
    EXPECT_EQ(dialogs.modals, 0);
    EXPECT_EQ(std::memcmp(&table, &g_LayerTable, sizeof table), 0);
}

TEST_F(PanelLayersTest, RefreshesAreCoalescedAndHeldWhileAJobRuns)
{
    AddRect(40, 0, 10, 10, 0x00FF00);
    EXPECT_EQ(panel->List().ItemCount(), 2); // nothing until the event loop turns
    QApplication::processEvents();
    EXPECT_EQ(panel->List().ItemCount(), 3);
    {
        // While this object lives the list is held back, even though events are processed. Its
        // destructor brings the refresh: the fourth row is there without another turn of the event
        // loop.
        ModelFreeze freeze;
        AddRect(60, 0, 10, 10, 0x00FFFF);
        QApplication::processEvents();
        EXPECT_EQ(panel->List().ItemCount(), 3);
    }
    EXPECT_EQ(panel->List().ItemCount(), 4);
}

TEST_F(PanelLayersTest, EyeAndPassCountCells)
{
    // Selected first, because hiding a layer also has to take its shapes out of the selection.
    drawing->selection.Select(red_);
    panel->CellClicked(Hit(RedRow(), 0, true));
    EXPECT_EQ(red_->IsShown(), 0);
    EXPECT_EQ(red_->IsSelected(), 0);
    // Image 1 is the eye of a hidden layer.
    EXPECT_EQ(panel->List().GetCellInfo(RedRow(), 0).image, 1);
    panel->CellClicked(Hit(RedRow(), 1, true)); // only column 0's image acts
    EXPECT_EQ(red_->IsShown(), 0);

    // The pass count is a whole number and the fraction is dropped, not rounded: 2.9 gives 2.
    QString text = QStringLiteral("2.9");
    panel->EndLabelEdit(RedRow(), panel::COL_TIMES, &text);
    EXPECT_EQ(g_LayerTable[static_cast<std::size_t>(FindLayerByColor(0x0000FF))].Times, 2);
    // Refused text leaves the count at 2 and brings up one message that names the column.
    text = QStringLiteral("abc");
    panel->EndLabelEdit(RedRow(), panel::COL_TIMES, &text);
    EXPECT_EQ(g_LayerTable[static_cast<std::size_t>(FindLayerByColor(0x0000FF))].Times, 2);
    ASSERT_EQ(recorder.Requests().size(), 1u);
    EXPECT_TRUE(recorder.Requests()[0].text.contains(QStringLiteral("Passes")));
}

TEST_F(PanelLayersTest, UpDownAndAll)
{
    // The slot in the layer table stays the same while the layer's row changes, so it identifies
    // the layer through the moves.
    const int slot = FindLayerByColor(0xFF0000);
    panel->List().selectRow(panel->Rows().Row(slot));
    panel->OnUpMove();
    EXPECT_EQ(panel->Rows().Row(slot), 0);
    panel->OnUpMove(); // already first
    EXPECT_EQ(panel->Rows().Row(slot), 0);
    panel->OnDownMove();
    EXPECT_EQ(panel->Rows().Row(slot), 1);
    // Hole mode has no speed to show and the list prints dashes. Once OnAll has copied the
    // selected layer to the others, row 0 shows them too.
    g_LayerTable[static_cast<std::size_t>(slot)].WorkMode = WORK_MODE_HOLE;
    panel->OnAll();
    EXPECT_EQ(panel->List().GetCellInfo(0, panel::COL_SPEED).text, "--");
    EXPECT_EQ(panel->List().GetCellInfo(1, panel::COL_SPEED).text, "--");
}

TEST_F(PanelLayersTest, DoubleClickOpensTheLayersParametersAndOkStoresThem)
{
    // Runs in place of the modal loop and acts as the user. The cast to a reference throws if a
    // different dialog is opened.
    dialogs.script = [](QDialog& d) {
        auto& dialog = dynamic_cast<machine::CWorkParamSetDlg&>(d);
        dialog.CutPage().Control<QLineEdit>(1030)->setText(QStringLiteral("25"));
        // Checking this box turns the layer's output off, hence the 0 and the "No" below.
        dialog.findChild<QCheckBox*>(QStringLiteral("id1043"))->setChecked(true);
        dialog.accept();
        return dialog.result();
    };
    // Double clicks on the pass count and on the eye have their own meaning and must not open the
    // dialog.
    panel->CellDoubleClicked(Hit(RedRow(), panel::COL_TIMES)); // edited in place
    panel->CellDoubleClicked(Hit(RedRow(), 0, true));          // the eye
    EXPECT_EQ(dialogs.modals, 0);
    panel->CellDoubleClicked(Hit(RedRow(), panel::COL_MODE));
    EXPECT_EQ(dialogs.modals, 1);
    const LayerParam& red = g_LayerTable[static_cast<std::size_t>(FindLayerByColor(0x0000FF))];
    EXPECT_EQ(red.CutParam.CutSpeed, 25);
    EXPECT_EQ(red.Output, 0);
    EXPECT_EQ(panel->List().GetCellInfo(RedRow(), panel::COL_OUT).text, "No");
}

// The click acts on the drawing too: the shapes of the clicked layer become the selection.
TEST_F(PanelLayersTest, RightClickSelectsTheLayer)
{
    panel->CellRightClicked(Hit(RedRow(), 2));
    ASSERT_EQ(drawing->selection.GetChildren().GetCount(), 1u);
    EXPECT_EQ(red_->IsSelected(), 1);
}

} // namespace

namespace {

// The speed typed into the dialog is the speed of the program the
// controller receives.
TEST_F(PanelTest, CutSpeedFromTheDialogReachesTheController)
{
    auto& sim = AddSim(3);
    AddRect(0, 0, 10, 10, 0x0000FF);
    Open();
    Connect();
    dialogs.script = [](QDialog& d) {
        auto& dialog = dynamic_cast<machine::CWorkParamSetDlg&>(d);
        dialog.CutPage().Control<QLineEdit>(1030)->setText(QStringLiteral("25"));
        dialog.accept();
        return dialog.result();
    };
    // The script accepts the dialog, so the new speed is in the layer table before the program is
    // built from it.
    panel->OpenWorkParams(0);
    JobState services;
    BinProgram program;
    ASSERT_EQ(BuildWorkProgram(program, services), BuildStatus::Ok);
    const std::vector<std::uint8_t> bytes = SerializeProgram(program);
    ASSERT_EQ(QMXDownMemBinProgram(connection.Handle(), bytes.data(), static_cast<std::uint32_t>(bytes.size()), "speed"), 0);
    ASSERT_EQ(sim.store.programs().size(), 1u);
    // Checks the bytes the simulator stored, so building, serializing and the transfer are all
    // covered.
    const sim::Bytes stored = sim.store.programs()[0].data;
    std::vector<float> speeds;
    // Steps through whole records only; a shorter rest at the end would not be decoded.
    for (std::size_t at = 0; at + kBinRecordSize <= stored.size(); at += kBinRecordSize) {
        BinProgramRecord record;
        ASSERT_TRUE(DecodeBinRecord(std::span(stored).subspan(at, kBinRecordSize), &record));
        if (record.Code == CODE_SPEED)
            speeds.push_back(WordFloat(record.V[0]));
    }
    // Comparing the whole list also proves that there is just one speed record, not merely that 25
    // occurs.
    EXPECT_EQ(speeds, std::vector<float>{25.0f});
}

} // namespace
