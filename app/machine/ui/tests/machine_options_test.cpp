// The machine-options dialog: what Save, Close, Download and Upload store,
// send and show; the tree; refusals.
#include "options_fixture.h"

#include "../../connection/tests/connection_fixture.h"
#include "machine_ui/machine_link.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace machine::test {
namespace {

// Drives the options dialog as a user would and then compares the global record g_SysConfig, the
// file at path and the message texts. OptionsTest cases work without a controller, while
// LinkedOptionsTest puts a MachineLink over simulated ones and runs whole transfers. Settings and
// files are prepared before Open, since the dialog is expected to start from them. WriteText
// prepares such a file: binary mode keeps "\r\n" as given, and the temporary stream closes at the
// end of the statement, so the text can be read back at once.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST_F(OptionsTest, OpenThenCloseLeavesRecordAndFileAsTheyWere)
{
    g_SysConfig.WorkBench.RangeX = 1300;
    g_SysConfig.LaserVectorCut.CLSCount = 2;
    // The file names a single key and the record differs from it, so a save made by mistake would
    // change the file text and be noticed.
    WriteText(path, "[Machine]\r\nLanguage=2\r\n");
    const std::string before = ConfigText(g_SysConfig);
    Open();
    // Left unsaved on purpose. Were typing or closing to store it, RangeX would no longer be 1300
    // and the two record texts would differ.
    Type(Page::WorkTable, 1100, QStringLiteral("5"));
    qm::ui::DialogDriver(*dialog).PressEscape();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(ConfigText(g_SysConfig), before);
    EXPECT_EQ(FileText(path), "[Machine]\r\nLanguage=2\r\n");
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(OptionsTest, SaveStoresTheWholeRecordOnceAndStaysOpen)
{
    g_SysConfig.AddInOutLead.InLineLength = 3.5; // set by the lead dialog before the options opened
    g_SysConfig.AddInOutLead.Valid = 1;
    Open();
    Type(Page::WorkTable, 1100, QStringLiteral("1200"));
    // Below the limit for this field: the 3 is raised to 10 on the way into the record.
    Type(Page::Hole, 1098, QStringLiteral("3"));
    Save();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(g_SysConfig.WorkBench.RangeX, 1200);
    EXPECT_EQ(g_SysConfig.LaserHole.LaserFreq, 10);
    EXPECT_EQ(g_SysConfig.AddInOutLead.InLineLength, 3.5);
    EXPECT_EQ(FileText(path), ConfigText(g_SysConfig));
    // Reading into a fresh record shows that the lead values really reached the file, and not just
    // the global record.
    SysConfig fromFile;
    ReadSysConfigFile(path, fromFile);
    EXPECT_EQ(fromFile.AddInOutLead.InLineLength, 3.5);
    EXPECT_EQ(fromFile.AddInOutLead.Valid, 1);
    EXPECT_TRUE(messages.Requests().empty());
    // Nothing else is written: the folder holds the file and the table only.
    int files = 0;
    // A temporary file left behind by the save would raise the count to three.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(OptionsTest, ReturnInAPageSaves)
{
    Open();
    Type(Page::WorkTable, 1102, QStringLiteral("700"));
    // The page is brought to the front first, so that the field is on show when it takes the focus
    // and the key.
    dialog->SelectPage(Page::WorkTable);
    dialog->PageAt(Page::WorkTable)->Control<QLineEdit>(1102)->setFocus();
    QTest::keyClick(&Edit(Page::WorkTable, 1102), Qt::Key_Return);
    EXPECT_EQ(g_SysConfig.WorkBench.RangeY, 700);
    EXPECT_TRUE(dialog->isVisible());
}

// Folder permissions govern creating and renaming entries, not writing into a file that already
// exists. The expected failure therefore holds only while saving needs a new entry in the folder;
// a save that overwrote the file in place would succeed here.
TEST_F(OptionsTest, AFailedWriteIntoAReadOnlyFolderSaysSoAndKeepsTheOldFile)
{
    WriteText(path, "old");
    ::chmod(folder.Path().c_str(), 0500);
    // Root gets past the mode bits, so the write could not fail and the test would prove nothing.
    // The mode is put back before the skip, because GTEST_SKIP leaves the test at once and the
    // folder has to stay removable.
    if (::access(folder.Path().c_str(), W_OK) == 0) {
        ::chmod(folder.Path().c_str(), 0700);
        GTEST_SKIP() << "a read-only folder is writable for this user (root)";
    }
    Open();
    Save();
    ::chmod(folder.Path().c_str(), 0700);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:SaveFailed"}));
    EXPECT_EQ(FileText(path), "old");
}

TEST_F(OptionsTest, AFailedWriteUnderAFileSaysSo)
{
    WriteText(path, "old");
    // A path below a regular file cannot be opened by anyone, root included, so this case still
    // covers the failure message where the read-only test skips itself.
    path = folder.File("syscfg.ini") + "/syscfg.ini";
    Open();
    Save();
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:SaveFailed"}));
    EXPECT_EQ(FileText(folder.File("syscfg.ini")), "old");
    EXPECT_EQ(g_SysConfig.WorkBench.RangeX, 900); // the record is stored all the same
}

TEST_F(OptionsTest, ACardTypeAcceptedWhileOpenSurvivesSave)
{
    Open();
    // Changed behind the open dialog. Save has to keep this newer value and not write back the
    // card type that was current at opening.
    g_SysConfig.CardType = 3231;
    Save();
    EXPECT_EQ(g_SysConfig.CardType, 3231);
    SysConfig fromFile;
    ReadSysConfigFile(path, fromFile);
    EXPECT_EQ(fromFile.CardType, 3231);
}

TEST_F(OptionsTest, TheTreeHoldsTwoRootsAndTheSecondShowsNoPage)
{
    Open();
    QTreeWidget* tree = dialog->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* machine = tree->topLevelItem(0);
    QTreeWidgetItem* work = tree->topLevelItem(1);
    EXPECT_EQ(machine->text(0), QStringLiteral("T:MachSettings"));
    EXPECT_EQ(work->text(0), QStringLiteral("T:MachSettingsWorkParams"));
    ASSERT_EQ(machine->childCount(), 3);
    ASSERT_EQ(work->childCount(), 4);
    EXPECT_EQ(machine->child(1)->text(0), QStringLiteral("T:MachSettingsBench"));
    EXPECT_EQ(work->child(3)->text(0), QStringLiteral("T:MachSettingsHole"));
    EXPECT_EQ(dialog->CurrentPage(), dialog->PageAt(Page::General));
    tree->setCurrentItem(work->child(1));
    EXPECT_EQ(dialog->CurrentPage(), dialog->PageAt(Page::Engrave));
    // The second root is a heading without a page of its own, so the page chosen before it,
    // Engrave, stays in view.
    tree->setCurrentItem(work);
    EXPECT_EQ(dialog->CurrentPage(), dialog->PageAt(Page::Engrave));
    tree->setCurrentItem(machine->child(2));
    EXPECT_EQ(dialog->CurrentPage(), dialog->PageAt(Page::AdvanceAxis));
}

TEST_F(OptionsTest, BadTextIsRefusedBeforeAnythingIsStored)
{
    // Mixes plain words with texts that some number parsers accept: "nan", "inf", hexadecimal, a
    // decimal comma and digits followed by letters. "2.5" is a number, but this field takes whole
    // numbers.
    for (const char* typed : {"abc", "nan", "inf", "0x10", "1,5", "", "12abc", "2.5"}) {
        SCOPED_TRACE(typed);
        // Each round starts from default settings, the file "old" and no messages, so one typed
        // text cannot hide the result of another.
        ResetAllSettingsToDefaults();
        std::filesystem::remove(path);
        WriteText(path, "old");
        messages.Clear();
        Open();
        const std::string record = ConfigText(g_SysConfig);
        Type(Page::Engrave, 1087, QStringLiteral("30000")); // read before the bad field
        Type(Page::WorkTable, 1100, QString::fromUtf8(typed));
        Save();
        ASSERT_EQ(MessageTexts(), (std::vector<QString>{"T:Range: T:NotANumber"}));
        EXPECT_EQ(dialog->CurrentPage(), dialog->PageAt(Page::WorkTable));
        EXPECT_EQ(dialog->focusWidget(), &Edit(Page::WorkTable, 1100));
        EXPECT_EQ(ConfigText(g_SysConfig), record);
        EXPECT_EQ(FileText(path), "old");
        // The 30000 was valid and already read when the range field failed, yet the page's own
        // part still holds 20000. Storing must therefore wait until the pages have been read
        // without an error.
        const auto& engrave = static_cast<CMachOptEngravePage&>(P(Page::Engrave));
        EXPECT_EQ(engrave.PagePart().LaserFreq, 20000);
        dialog.reset();
    }
}

TEST_F(OptionsTest, WithoutALinkDownloadSavesThenSaysConnectFailed)
{
    Open();
    // Without the settings text Download and Upload cannot run.
    EXPECT_FALSE(dialog->Control<QWidget>(CMachineOptionsDlg::kSaveDown)->isEnabled());
    EXPECT_FALSE(dialog->Control<QWidget>(CMachineOptionsDlg::kUpload)->isEnabled());
    // With the callbacks filled in, the buttons can be pressed after reopening, though there is
    // still no link. They would report success if called, so the ConnectFailed message comes from
    // the missing link.
    transfer.buildText = [] { return std::string("Range1=1000\r\n"); };
    transfer.send = [](ControllerHandle, const std::string&) { return 0; };
    transfer.read = [](SysConfig&) { return 0; };
    Reopen();
    Type(Page::WorkTable, 1100, QStringLiteral("1000"));
    QTest::mouseClick(dialog->Control<QWidget>(CMachineOptionsDlg::kSaveDown), Qt::LeftButton);
    // Download stores before it tries to connect: record and file hold 1000 although nothing was
    // sent.
    EXPECT_EQ(g_SysConfig.WorkBench.RangeX, 1000);
    EXPECT_EQ(FileText(path), ConfigText(g_SysConfig));
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:ConnectFailed"}));
    messages.Clear();
    QTest::mouseClick(dialog->Control<QWidget>(CMachineOptionsDlg::kUpload), Qt::LeftButton);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:ConnectFailed"}));
}

// Over the link executor, with simulated controllers on terminals.
class LinkedOptionsTest : public mtest::ConnectionTest, public OptionsHarness {
protected:
    // The order matters: the base fixture provides the connection on which the MachineLink is
    // built, and link has to be set before a test opens the dialog.
    void SetUp() override
    {
        mtest::ConnectionTest::SetUp();
        Init();
        machineLink = std::make_unique<MachineLink>(connection);
        link = machineLink.get();
        // Starts from the regular transfer and replaces the text building and the reading; send
        // stays as it is. The text is built from g_SysConfig at the time of the call, so it
        // carries what the preceding save has just stored.
        transfer = DownMemSettingTransfer();
        transfer.buildText = [] {
            return "MachineName=" + std::string(g_SysConfig.MachineName) + "\r\nRange1=" +
                   std::to_string(g_SysConfig.WorkBench.RangeX) + "\r\nHoleFraq=" +
                   std::to_string(g_SysConfig.LaserHole.LaserFreq) + "\r\n";
        };
        // Two keys of the controller's settings, handed over only when both answer.
        transfer.read = [](SysConfig& record) {
            // Both answers go into locals first, and the code of the first failing query is
            // returned. Writing straight into the record would leave it half filled when the
            // second query fails.
            std::int32_t range = 0, times = 0;
            int code = QMXGetSettingInt(g_ControllerHandle.load(), "Range1", &range);
            if (code == 0)
                code = QMXGetSettingInt(g_ControllerHandle.load(), "HomeWorkTimes", &times);
            if (code != 0)
                return code;
            record.WorkBench.RangeX = range;
            record.HomeWorkTimes = times;
            return 0;
        };
    }
    // Runs against the order of SetUp: the harness finishes first, then the link goes, and last
    // the connection it was built on.
    void TearDown() override
    {
        Done();
        machineLink.reset();
        mtest::ConnectionTest::TearDown();
    }
    // Clicks a transfer button and sees it through to the end. The dialog must already be waiting
    // when the click returns, with Save locked so that no second store can start meanwhile, and
    // Settle must bring it back to normal.
    void Press(int id)
    {
        QTest::mouseClick(dialog->Control<QWidget>(id), Qt::LeftButton);
        EXPECT_TRUE(dialog->Waiting());
        EXPECT_FALSE(dialog->Control<QWidget>(CMachineOptionsDlg::kSave)->isEnabled());
        Settle();
        EXPECT_TRUE(dialog->Control<QWidget>(CMachineOptionsDlg::kSave)->isEnabled());
    }
    std::unique_ptr<MachineLink> machineLink;
};

TEST_F(LinkedOptionsTest, DownloadConnectsAndTheControllerHoldsTheText)
{
    mtest::SimDevice& sim = AddSim(3, "alpha");
    Open();
    // Differs from the simulator's name "alpha", so "beta" in its settings can come only from the
    // downloaded text. HoleFraq is not typed and arrives with its default, 20000.
    Type(Page::MotionCard, 1138, QStringLiteral("beta"));
    Type(Page::WorkTable, 1100, QStringLiteral("1250"));
    Press(CMachineOptionsDlg::kSaveDown);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:DownOk"}));
    EXPECT_EQ(FileText(path), ConfigText(g_SysConfig));
    const auto settings = sim.store.settings();
    EXPECT_EQ(settings.at("MachineName"), "beta");
    EXPECT_EQ(settings.at("Range1"), "1250");
    EXPECT_EQ(settings.at("HoleFraq"), "20000");
}

TEST_F(LinkedOptionsTest, AFailedSendSaysDownFailedAndKeepsTheStoredFile)
{
    AddSim(3);
    // Any code but 0 is a failure. The simulator still accepts the connection, so the message must
    // be DownFailed and not ConnectFailed.
    transfer.send = [](ControllerHandle, const std::string&) { return 3; };
    Open();
    Type(Page::WorkTable, 1100, QStringLiteral("1111"));
    Press(CMachineOptionsDlg::kSaveDown);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:DownFailed"}));
    EXPECT_EQ(g_SysConfig.WorkBench.RangeX, 1111);
    EXPECT_EQ(FileText(path), ConfigText(g_SysConfig));
}

TEST_F(LinkedOptionsTest, UploadShowsTheControllersValuesAndStoresNothing)
{
    mtest::SimDevice& sim = AddSim(3);
    sim.store.set_setting("Range1", "1234");
    sim.store.set_setting("HomeWorkTimes", "4");
    g_SysConfig.CardType = 3231;
    const std::string before = ConfigText(g_SysConfig);
    Open();
    Press(CMachineOptionsDlg::kUpload);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:UpOk"}));
    EXPECT_EQ(Shown(Page::WorkTable, 1100), QStringLiteral("1234"));
    EXPECT_EQ(Shown(Page::General, 1187), QStringLiteral("4"));
    EXPECT_EQ(P(Page::MotionCard).Control<QComboBox>(CMachOptMotionCardPage::kCard)->count(), 3);
    // The accepted model (240, the simulator's) is shown; the record is untouched.
    EXPECT_EQ(P(Page::MotionCard).Control<QComboBox>(CMachOptMotionCardPage::kCard)->currentIndex(), 2);
    // Connecting may have replaced the global card type, so it gets back the value with which the
    // earlier text was taken. The comparison then shows whether the upload stored any other field.
    g_SysConfig.CardType = 3231;
    qm::ui::DialogDriver(*dialog).Click(CMachineOptionsDlg::kClose);
    EXPECT_EQ(ConfigText(g_SysConfig), before);
    EXPECT_EQ(FileText(path), "<missing>");
}

TEST_F(LinkedOptionsTest, AFailedQueryHandsNothingOver)
{
    mtest::SimDevice& sim = AddSim(3);
    sim.store.set_setting("Range1", "1234"); // HomeWorkTimes is not known: the second query fails
    Open();
    Press(CMachineOptionsDlg::kUpload);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:UpFailed"}));
    EXPECT_EQ(Shown(Page::WorkTable, 1100), QStringLiteral("900"));
    // Range1 had already answered 1234 when the second query failed. Saving now shows that the
    // value is not held back somewhere in the pages: RangeX stays at its default, 900.
    Save();
    EXPECT_EQ(g_SysConfig.WorkBench.RangeX, 900);
}

TEST_F(LinkedOptionsTest, NoControllerGivesConnectFailedAndNeverUpOk)
{
    AddMute(3);
    Open();
    Press(CMachineOptionsDlg::kUpload);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:ConnectFailed"}));
    messages.Clear();
    // Upload leaves the file alone, but Download saves before connecting, so the file check below
    // holds even though both presses fail.
    Press(CMachineOptionsDlg::kSaveDown);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:ConnectFailed"}));
    EXPECT_EQ(FileText(path), ConfigText(g_SysConfig));
}

} // namespace
} // namespace machine::test
