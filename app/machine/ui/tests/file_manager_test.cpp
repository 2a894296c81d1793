// The controller file manager offscreen, against the strict simulator on a
// terminal, with the real worker and wait dialog.
#include "machine_ui/file_manager_dlg.h"

#include "../../connection/tests/connection_fixture.h"
#include "../../../generator/program/tests/record_dump.h"
#include "../../../ui/worker/tests/drawing_fixture.h"
#include "dialog_testing/dialog_driver.h"
#include "file_name/input_file_name_dlg.h"
#include "language/language_table.h"
#include "layers/layer_table.h"
#include "machine/settings_text.h"
#include "program/bin_program_record.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"
#include "qtkit/prompts.h"
#include "qtkit/screenshot.h"
#include "work/wait_dlg.h"
#include "workthread/job_table.h"
#include "workthread/work_thread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace {

using machine::CFileManagerDlg;

// Compared as a literal because this refusal does not follow the loaded language: the tests run
// with the English table and still expect these characters.
const char kDoubleHead[] = "双头间距太小";

// Expected texts come from the same global table the dialog reads by default, so the tests hold
// whatever the wording is. The lookup result is not checked here; FileManagerKeys checks that the
// keys have texts.
std::string ControlText(const char* key)
{
    std::string text;
    g_LanguageTable.GetControlText(key, text);
    return text;
}

// Binary mode keeps every \r and \n, which the exact comparisons of programs and settings need. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Joins a simulated controller, a real worker thread and the dialog, with recorders standing in
// for message boxes and file choosers. A test prepares the simulator and queues its answers, calls
// Open, then drives the dialog through Run, which returns only when the job has ended or the wait
// has timed out.
class FileManagerTest : public mtest::ConnectionTest {
protected:
    void SetUp() override
    {
        mtest::ConnectionTest::SetUp();
        // Settings, layers and texts are globals shared by all tests of the process, so they are
        // reset here and again in TearDown.
        ResetAllSettingsToDefaults();
        InvalidateLayerIndex();
        doc = std::make_unique<CTesselDoc>();
        ASSERT_TRUE(g_LanguageTable.LoadFile(QM_SOURCE_DIR "/app/settings/language/files/lang_english.ini"));
        link = std::make_unique<machine::MachineLink>(connection);
        // The two hooks look up the link member when they are called, not now. The link therefore
        // has to stay alive for as long as a job can run.
        starter = std::make_unique<WorkerJobStarter>(
            worker, waitHost,
            LinkHook{[this] { return link->ReserveForJob(); }, [this] { link->ReleaseFromJob(); }});
        // Replaces the name dialog: the proposed name is recorded and nameAnswer returned. The
        // member is read at call time, so a test may set it after Open; while it is empty the
        // question counts as unanswered and nothing is sent.
        services.askName = [this](QWidget*, const std::string& initial) {
            askedNames.push_back(initial);
            return nameAnswer;
        };
    }
    void TearDown() override
    {
        // The dialog goes first because it was built on references to the link and the starter.
        dialog.reset();
        link.reset();
        doc.reset();
        g_LanguageTable = CLanguageTable();
        ResetAllSettingsToDefaults();
        InvalidateLayerIndex();
        mtest::ConnectionTest::TearDown();
    }

    // The device is created on the first call and the same one is returned afterwards. A bare
    // Sim() in a test is there for that effect: the terminal must have its device before Open
    // starts the listing.
    mtest::SimDevice& Sim() { return devices.count(3) ? *devices[3] : AddSim(3); }
    // Layer 0 becomes a cut layer of colour 0x0000FF and the shape carries the same colour, which
    // ties the two together. The table is written directly, so its index has to be invalidated.
    // release() hands the shape over to the document's list. The result is the closed 10 by 10
    // square of square_10mm.hex.
    void AddSquare()
    {
        LayerParam& layer = g_LayerTable[0];
        layer.InUse = 1;
        layer.Color = 0x0000FF;
        layer.WorkMode = WORK_MODE_CUT;
        layer.OrderKey = 0;
        InvalidateLayerIndex();
        doc->Shapes().AddTail(worker_test::Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0x0000FF, true).release());
    }
    // Anything in services must be set before this call. Showing the dialog starts the first
    // listing, and Settle waits for it, so tests begin with a filled list.
    void Open(JobStarter* jobs = nullptr)
    {
        dialog = std::make_unique<CFileManagerDlg>(*link, jobs ? *jobs : *starter, nullptr, services);
        dialog->show();
        Settle();
    }
    // Events are pumped once before Busy is first asked, so that work posted to the event loop
    // gets a chance to start. The 30 s limit keeps a stuck job from hanging the run. The assertion
    // leaves only this function; the calling test goes on with a recorded failure.
    void Settle()
    {
        QElapsedTimer timer;
        timer.start();
        do
            QTest::qWait(5);
        while (dialog->Busy() && timer.elapsed() < 30000);
        ASSERT_FALSE(dialog->Busy());
    }
    // Boxes and choosers open during the click, so their answers have to be queued before this
    // call.
    void Run(int id)
    {
        qm::ui::DialogDriver(*dialog).Click(id);
        Settle();
    }
    // Every cell read here must hold an item, since the text is taken from it directly.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < dialog->List()->rowCount(); ++row)
            texts << dialog->List()->item(row, column)->text();
        return texts;
    }
    void Select(int row) { dialog->List()->selectRow(row); }
    // Texts of all boxes since the start of the test or the last messages.Clear(), in the order
    // they appeared.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& r : messages.Requests())
            texts.push_back(r.text.toStdString());
        return texts;
    }
    std::vector<std::string> StoredNames()
    {
        std::vector<std::string> names;
        for (const auto& p : Sim().store.programs())
            names.push_back(p.name);
        return names;
    }
    // The bytes run 3, 10, 17 and so on modulo 256. As 7 and 256 share no factor, all 256 values
    // occur before the pattern repeats, so most lost or shifted bytes show in a comparison. The
    // stream is a temporary and is closed before the path is returned.
    std::string WriteLas(const std::string& name, std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + 3);
        const std::string path = folder.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::unique_ptr<CTesselDoc> doc;
    std::unique_ptr<machine::MachineLink> link;
    CWorkThread worker{DefaultJobTable()};
    QtWaitDialogHost waitHost;
    std::unique_ptr<WorkerJobStarter> starter;
    machine::FileManagerServices services;
    std::vector<std::string> askedNames;
    // Empty by default, which plays a user who gives no name.
    std::optional<std::string> nameAnswer;
    std::unique_ptr<CFileManagerDlg> dialog;
    qm::ui::MessageRecorder messages;
    qm::ui::PromptRecorder prompts;
    qm::test::TempFolder folder;
};

TEST_F(FileManagerTest, ListingFillsInWhileTheDialogIsShownAndStopsAt1001Rows)
{
    mtest::SimDevice& sim = Sim();
    // Entry 7 alone is stored in capitals while the current program is reported as job7, to show
    // that the two are matched without regard to case.
    for (int i = 0; i < 1500; ++i)
        sim.store.add_program((i == 7 ? "JOB" : "job") + std::to_string(i), sim::Bytes(36, 1));
    sim.store.set_reported_current("job7");
    // Slows the simulator down so that the event loop gets to see counts between the first and the
    // last.
    sim.store.set_pace(20000);
    dialog = std::make_unique<CFileManagerDlg>(*link, *starter, nullptr, services);
    dialog->show();
    std::set<int> countsWhileListing;
    QElapsedTimer timer;
    timer.start();
    QTest::qWait(5);
    while (dialog->Busy() && timer.elapsed() < 60000) {
        QTest::qWait(10);
        // "Files: " is seven characters long, so mid(7) of "Files: 250" leaves 250. Busy is asked
        // again after the wait, to keep the final count out of the set.
        if (dialog->Busy() && dialog->isVisible())
            countsWhileListing.insert(dialog->CountLabel()->text().mid(7).toInt());
    }
    ASSERT_FALSE(dialog->Busy());
    // The set drops repeats, so this asks for three different counts. With the next check it shows
    // that rows arrive step by step and not all at the end.
    EXPECT_GE(countsWhileListing.size(), 3u);
    EXPECT_TRUE(std::any_of(countsWhileListing.begin(), countsWhileListing.end(), [](int n) { return n > 0 && n < 1001; }));
    ASSERT_EQ(dialog->List()->rowCount(), 1001);
    EXPECT_EQ(dialog->CountLabel()->text(), QStringLiteral("Files: 1001"));
    EXPECT_EQ(Column(0).front(), QStringLiteral("1"));
    // The rows start with entry 0, so the 1001st row is job1000 and the remaining 499 programs are
    // not listed.
    EXPECT_EQ(Column(1).last(), QStringLiteral("job1000"));
    EXPECT_EQ(Column(2).front(), QStringLiteral("36"));
    // The selection gives the spelling of the listed file, not that of the reported current name.
    EXPECT_EQ(dialog->SelectedName(), "JOB7");
}

TEST_F(FileManagerTest, EmptyControllerListsNothingAndStartSaysNoFileSelected)
{
    Sim();
    Open();
    EXPECT_EQ(dialog->List()->rowCount(), 0);
    Run(CFileManagerDlg::kStartSel);
    EXPECT_EQ(Shown(), std::vector<std::string>{ControlText("NoSelFile")});
}

// Push buttons in a QDialog are autoDefault unless told otherwise, and Return would then press one
// of them. Here that could start or delete a program on the machine.
TEST_F(FileManagerTest, ReturnPressesNothingAndNoButtonIsDefault)
{
    Sim().store.add_program("job1", sim::Bytes(36, 1));
    Open();
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
    }
    // Taken after the first listing has ended, so any later request, even a repeated listing,
    // changes the count.
    const std::size_t before = Sim().controller.requests().size();
    qm::ui::DialogDriver(*dialog).PressEnter(CFileManagerDlg::kFileList);
    // The first key press goes to the list and this one to the dialog itself, as Qt handles the
    // two separately.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    Settle();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Sim().controller.requests().size(), before);
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_TRUE(prompts.Requests().empty());
}

TEST_F(FileManagerTest, DeleteAllAsksFirst)
{
    Sim().store.add_program("job1", sim::Bytes(36, 1));
    Sim().store.add_program("job2", sim::Bytes(36, 1));
    Open();
    // The refused question comes first: both programs must survive it, and the second round then
    // shows that only Yes deletes and that the list follows.
    messages.QueueAnswer(QMessageBox::No);
    Run(CFileManagerDlg::kDeleteAll);
    EXPECT_EQ(StoredNames().size(), 2u);
    messages.QueueAnswer(QMessageBox::Yes);
    Run(CFileManagerDlg::kDeleteAll);
    EXPECT_TRUE(StoredNames().empty());
    EXPECT_EQ(dialog->List()->rowCount(), 0);
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(messages.Requests()[1].text.toStdString(), ControlText("DelAllAsk"));
}

TEST_F(FileManagerTest, DoubleHeadWithoutDistanceRefusesTheProgramCommandsAndSendsNothing)
{
    Sim();
    Open();
    // Two heads with a distance of 0 are the refused setting. It is set after Open, so the count
    // below covers just the three commands.
    g_SysConfig.WorkBench.MultiLaserEn = 1;
    g_SysConfig.WorkBench.HeaderDistance = 0;
    const std::size_t before = Sim().controller.requests().size();
    for (int id : {CFileManagerDlg::kDownloadCurrent, CFileManagerDlg::kDownloadFile, CFileManagerDlg::kExportFile})
        Run(id);
    EXPECT_EQ(Shown(), std::vector<std::string>(3, kDoubleHead));
    // No chooser was opened either: the distance is checked before the user is asked for a file.
    EXPECT_TRUE(prompts.Requests().empty());
    EXPECT_EQ(Sim().controller.requests().size(), before);
}

TEST_F(FileManagerTest, LocalWorkFilesGetTheirControllerName)
{
    // One local file name and the controller name it must lead to.
    struct Case {
        const char* file;
        const char* stored; // empty: the name is asked for and nothing is sent
    };
    // A .las ending is cut in any case, the rest is put in lower case and held to eight
    // characters: Signboard_Large.LAS gives signboard_large and then signboar. job1.la keeps its
    // ending, which is not .las. The last two leave an empty name and one with a backslash, so the
    // user is asked.
    const Case cases[] = {
        {"Signboard_Large.LAS", "signboar"}, {"a.las", "a"}, {"job1.la", "job1.la"}, {".las", ""}, {"x\\y.las", ""},
    };
    Sim();
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        askedNames.clear();
        const std::string path = WriteLas(c.file, 72);
        prompts.QueueAnswer(QString::fromStdString(path));
        Run(CFileManagerDlg::kDownloadFile);
        // nameAnswer is empty in this test, so the question ends the command and the store keeps
        // what it had.
        if (*c.stored == 0) {
            EXPECT_EQ(askedNames.size(), 1u);
            continue;
        }
        EXPECT_TRUE(askedNames.empty());
        bool found = false;
        for (const auto& p : Sim().store.programs())
            if (p.name == c.stored) {
                found = true;
                // The stored bytes must equal the file, so a download changes the name alone and
                // not the content.
                EXPECT_EQ(std::string(p.data.begin(), p.data.end()), ReadAll(path));
            }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"signboar", "a", "job1.la"}));
    EXPECT_EQ(dialog->List()->rowCount(), 3);
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(FileManagerTest, AskedNameIsUsedAndAListedNameIsReplacedOnlyWhenConfirmed)
{
    // The file a.las maps to the listed name a. The old program has 36 bytes and the new file 72,
    // so the stored size tells which of them is there after each answer.
    Sim().store.add_program("a", sim::Bytes(36, 1));
    Open();
    const std::string path = WriteLas("a.las", 72);
    prompts.QueueAnswer(QString::fromStdString(path));
    messages.QueueAnswer(QMessageBox::No);
    Run(CFileManagerDlg::kDownloadFile);
    EXPECT_EQ(Sim().store.programs().at(0).data.size(), 36u);
    EXPECT_EQ(Shown(), std::vector<std::string>{ControlText("ReplaceProgramAsk")});
    prompts.QueueAnswer(QString::fromStdString(path));
    messages.QueueAnswer(QMessageBox::Yes);
    Run(CFileManagerDlg::kDownloadFile);
    EXPECT_EQ(Sim().store.programs().at(0).data.size(), 72u);

    // A file named only .las leaves no usable name, so this one comes from the question. It is not
    // listed yet, and no replace question is queued for it.
    nameAnswer = "given";
    prompts.QueueAnswer(QString::fromStdString(WriteLas(".las", 36)));
    Run(CFileManagerDlg::kDownloadFile);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"a", "given"}));
}

TEST_F(FileManagerTest, PacedDownloadMovesTheWaitBarBeforeItEnds)
{
    Sim().store.set_pace(40000);
    Open();
    const std::string path = WriteLas("big.las", 64 * 1024);
    std::set<int> bars;
    QTimer watch;
    // Run does not return before the download ends, but timers still fire inside the event loop of
    // the modal wait dialog. That is the only place from which the bar can be read while it moves.
    QObject::connect(&watch, &QTimer::timeout, [&bars] {
        if (auto* wait = dynamic_cast<CWaitDlg*>(QApplication::activeModalWidget()))
            bars.insert(wait->Bar()->value());
    });
    watch.start(20);
    prompts.QueueAnswer(QString::fromStdString(path));
    Run(CFileManagerDlg::kDownloadFile);
    watch.stop();
    // Values of 0 and 100 prove nothing, as a bar that jumps at the end shows them too; one value
    // strictly between them is needed.
    EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [](int v) { return v > 0 && v < 100; }))
        << "bar values seen: " << bars.size();
    ASSERT_EQ(Sim().store.programs().size(), 1u);
    EXPECT_EQ(Sim().store.programs()[0].data.size(), 64u * 1024u);
}

TEST_F(FileManagerTest, GbkNameIsShownDecodedAndRunAndDeletedByItsOwnBytes)
{
    // These bytes are not valid UTF-8, so a name rebuilt from the displayed text would easily
    // differ from the stored one.
    const std::string gbk = "\xD6\xD0\xCE\xC4"; // two characters in GBK
    Sim().store.add_program(gbk, sim::Bytes(36, 1));
    Open();
    ASSERT_EQ(dialog->List()->rowCount(), 1);
    EXPECT_EQ(Column(1).front(), QStringLiteral("中文"));
    Select(0);
    EXPECT_EQ(dialog->SelectedName(), gbk);
    Run(CFileManagerDlg::kStartSel);
    EXPECT_TRUE(messages.Requests().empty());
    // The listing itself does not send the name, so the start accounts for the first request
    // holding these bytes and the delete for the second.
    EXPECT_EQ(Sim().CountText(gbk), 1u);
    Run(CFileManagerDlg::kDelete);
    EXPECT_EQ(Sim().CountText(gbk), 2u);
    EXPECT_TRUE(StoredNames().empty());
    EXPECT_EQ(dialog->List()->rowCount(), 0);
}

TEST_F(FileManagerTest, StartAndSetCurrentReportFailures)
{
    Sim().store.add_program("job1", sim::Bytes(36, 1));
    Open();
    Select(0);
    // A scripted fault is used up by the request it hits. Each command therefore fails once, and
    // the repeated kDefaultSel further down succeeds without any reset.
    Sim().controller.script(1003, {sim::Fault::Kind::Status, 5});
    Run(CFileManagerDlg::kStartSel);
    Sim().controller.script(1029, {sim::Fault::Kind::Status, 5});
    Run(CFileManagerDlg::kDefaultSel);
    EXPECT_EQ(Shown(), (std::vector<std::string>{ControlText("Failed"), ControlText("Failed")}));
    Run(CFileManagerDlg::kDefaultSel);
    EXPECT_EQ(Sim().store.current_program(), "job1");
    EXPECT_EQ(dialog->SelectedName(), "job1");
}

TEST_F(FileManagerTest, FailedListingLeavesNoStaleRows)
{
    Sim().store.add_program("job1", sim::Bytes(36, 1));
    Sim().store.add_program("job2", sim::Bytes(36, 1));
    Open();
    // Request 1016 fetches the current name first and the files after it. A fault on the first one
    // therefore hits only the selection, while a fault on the second, given by the last argument
    // 2, hits the first file.
    ASSERT_EQ(dialog->List()->rowCount(), 2);
    // The current name fails: the files still show, none selected.
    Sim().controller.script(1016, {sim::Fault::Kind::Status, 5});
    dialog->RefreshFileList();
    Settle();
    EXPECT_EQ(dialog->List()->rowCount(), 2);
    EXPECT_EQ(dialog->SelectedName(), "");
    // The first file fails: nothing shows.
    Sim().controller.script(1016, {sim::Fault::Kind::Status, 5}, 2);
    dialog->RefreshFileList();
    Settle();
    EXPECT_EQ(dialog->List()->rowCount(), 0);
}

TEST_F(FileManagerTest, DownloadCurrentStoresTheBuildUnderTheSelectedName)
{
    AddSquare();
    Sim().store.add_program("job1", sim::Bytes(36, 1));
    Open();
    Select(0);
    Run(CFileManagerDlg::kDownloadCurrent);
    // The selected name is taken without a question, and the program of that name is replaced
    // without one, unlike the download of a local file onto a listed name.
    EXPECT_TRUE(askedNames.empty());
    ASSERT_EQ(Sim().store.programs().size(), 1u);
    const auto golden = program_test::ReadHexTable(program_test::GoldenPath("square_10mm.hex"));
    EXPECT_EQ(Sim().store.programs()[0].data, golden);
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(FileManagerTest, WithoutASelectionTheNameDialogAsks)
{
    AddSquare();
    Sim();
    // Has to come before Open, which passes services to the dialog.
    services = {}; // the real name dialog
    Open();
    QTimer answer;
    // The name dialog is modal and holds up Run, so it is answered from a timer. The timer polls
    // until that dialog is the active modal widget and ignores any other, such as the wait dialog.
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        auto* asking = dynamic_cast<qm::ui::CInputFileNameDlg*>(QApplication::activeModalWidget());
        if (asking == nullptr)
            return;
        // Stopped before the dialog is driven, as events handled during the click could otherwise
        // fire the timer again.
        answer.stop();
        qm::ui::DialogDriver driver(*asking);
        driver.SetText(qm::ui::CInputFileNameDlg::kNameEdit, QStringLiteral("job9"));
        driver.Click(1);
    });
    answer.start(10);
    Run(CFileManagerDlg::kDownloadCurrent);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"job9"});
    EXPECT_EQ(Column(1), QStringList{QStringLiteral("job9")});
}

TEST_F(FileManagerTest, FailedBlockGivesDownFailedAndNoRefresh)
{
    AddSquare();
    // The fault is set on the third 1001 request, so the program must be large enough to need
    // three of them. The widths run from 10 to 69.
    for (int i = 0; i < 60; ++i) { // a drawing of several blocks
        const float f = 10.0f + static_cast<float>(i);
        doc->Shapes().AddTail(worker_test::Polyline({{0, 0}, {f, 0}, {10, f}, {0, 10}}, 0x0000FF, true).release());
    }
    Open();
    nameAnswer = "new";
    Sim().controller.script(1001, {sim::Fault::Kind::Status, 5}, 3);
    // Counted just before the command: an unchanged count at the end means that the failed
    // download did not list the files again.
    const std::size_t listings = Sim().controller.count(1016);
    Run(CFileManagerDlg::kDownloadCurrent);
    EXPECT_EQ(askedNames.size(), 1u);
    EXPECT_EQ(Shown(), std::vector<std::string>{ControlText("DownFailed")});
    EXPECT_EQ(Sim().controller.count(1016), listings);
    EXPECT_TRUE(Sim().store.programs().empty());
}

TEST_F(FileManagerTest, ExportsWriteWholeFilesOrReportSaveFailed)
{
    AddSquare();
    Open();
    const std::string las = folder.File("out.las");
    const std::string ini = folder.File("out.ini");
    prompts.QueueAnswer(QString::fromStdString(las));
    Run(CFileManagerDlg::kExportFile);
    prompts.QueueAnswer(QString::fromStdString(ini));
    Run(CFileManagerDlg::kExportCfg);
    EXPECT_TRUE(messages.Requests().empty());
    // The same golden bytes as in the download test: a drawing gives one and the same program
    // whether it is sent or saved.
    const auto golden = program_test::ReadHexTable(program_test::GoldenPath("square_10mm.hex"));
    EXPECT_EQ(ReadAll(las), std::string(golden.begin(), golden.end()));
    std::vector<std::string> lines;
    SysConfig config;
    WriteMachineSettingsText(config, lines);
    EXPECT_EQ(ReadAll(ini), SettingsFileText(lines));
    // The lines above compare the file with the program's own functions; this pins the real first
    // line and its \r\r\n ending. rfind with position 0 works as a starts-with test.
    EXPECT_EQ(ReadAll(ini).rfind("MachineName=laser\r\r\n", 0), 0u);

    // A folder that cannot take the file: a file in its place always, and a
    // read-only folder when permissions apply.
    std::ofstream(folder.File("plain")) << "x";
    std::vector<std::string> refused = {folder.File("plain") + "/x"};
    const std::string locked = folder.File("locked");
    ::mkdir(locked.c_str(), 0555);
    // The superuser may write to a 0555 folder, so the refusal would not happen there.
    if (::geteuid() != 0)
        refused.push_back(locked + "/x");
    for (const std::string& base : refused) {
        SCOPED_TRACE(base);
        messages.Clear();
        prompts.QueueAnswer(QString::fromStdString(base + ".las"));
        Run(CFileManagerDlg::kExportFile);
        prompts.QueueAnswer(QString::fromStdString(base + ".ini"));
        Run(CFileManagerDlg::kExportCfg);
        EXPECT_EQ(Shown(), std::vector<std::string>(2, ControlText("SaveFailed")));
        // A failed export must not leave an empty or partial file behind.
        EXPECT_FALSE(std::filesystem::exists(base + ".las"));
        EXPECT_FALSE(std::filesystem::exists(base + ".ini"));
    }
    ::chmod(locked.c_str(), 0755);
}

TEST_F(FileManagerTest, AbortedBuildLeavesTheTargetAsItWas)
{
    AddSquare();
    InlineJobStarter aborting(DefaultJobTable());
    // Forces the outcome of the job, so the export sees a build that was aborted.
    aborting.forced = JobOutcome{1, true};
    Open(&aborting);
    const std::string las = folder.File("keep.las");
    std::ofstream(las, std::ios::binary) << "old bytes";
    prompts.QueueAnswer(QString::fromStdString(las));
    Run(CFileManagerDlg::kExportFile);
    // The target must not be truncated before the build has succeeded, and an abort is no failure
    // to report, so no SaveFailed appears.
    EXPECT_EQ(ReadAll(las), "old bytes");
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(FileManagerTest, SettingsDownloadsSendTheTextOrTheFileUnchanged)
{
    Sim();
    Open();
    Run(CFileManagerDlg::kDownloadCurCfg);
    std::vector<std::string> lines;
    WriteMachineSettingsText(lines);
    const std::string text = JoinSettingsLines(lines);
    // Has to stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(Sim().store.commits().empty());
    EXPECT_EQ(Sim().store.commits().back().data, sim::Bytes(text.begin(), text.end()));

    const std::string file = folder.File("set.ini");
    // The file form of the settings is built by another function than the sent text, so this part
    // shows that a chosen file goes out byte for byte and is not rewritten.
    const std::string fileText = SettingsFileText(lines);
    std::ofstream(file, std::ios::binary) << fileText;
    prompts.QueueAnswer(QString::fromStdString(file));
    Run(CFileManagerDlg::kDownloadCfg);
    EXPECT_EQ(Sim().store.commits().back().data, sim::Bytes(fileText.begin(), fileText.end()));
    EXPECT_EQ(Shown(), std::vector<std::string>(2, ControlText("DownOk")));

    messages.Clear();
    // With the default count the same download gave DownOk alone; with 12 the transfer still
    // succeeds and a second message follows it.
    g_SysConfig.LaserVectorCut.CLSCount = 12;
    Run(CFileManagerDlg::kDownloadCurCfg);
    EXPECT_EQ(Shown(), (std::vector<std::string>{ControlText("DownOk"), ControlText("ArcRowsNotSent")}));
}

TEST_F(FileManagerTest, ExportProposesTheSelectedNameOnlyAsAPlainFileName)
{
    for (const char* name : {"job1", "../x", "a/b"})
        Sim().store.add_program(name, sim::Bytes(36, 1));
    Open();
    const QStringList names = Column(1);
    // The last two names hold a slash. Placed behind a folder, ../x would lead out of it and a/b
    // into a subfolder, so neither is proposed and the chooser starts empty.
    for (const char* name : {"job1", "../x", "a/b"}) {
        SCOPED_TRACE(name);
        Select(static_cast<int>(names.indexOf(QString::fromLatin1(name))));
        Run(CFileManagerDlg::kExportFile); // the chooser is cancelled
        ASSERT_FALSE(prompts.Requests().empty());
        const QString initial = prompts.Requests().back().initial;
        if (std::string(name) == "job1")
            EXPECT_TRUE(initial.endsWith(QStringLiteral("/job1.las"))) << initial.toStdString();
        else
            EXPECT_TRUE(initial.isEmpty()) << initial.toStdString();
    }
}

TEST_F(FileManagerTest, RejectedModelIsNoLink)
{
    mtest::SimDevice& sim = Sim();
    sim.store.set_hardware_id(250);
    Open();
    // Drops whatever the first listing reported, so that the last message belongs to the command.
    messages.Clear();
    Run(CFileManagerDlg::kDeleteAll);
    EXPECT_EQ(Shown().back(), ControlText("ConnectFailed"));
    EXPECT_FALSE(connection.IsControllerConnected());
}

TEST_F(FileManagerTest, EveryTextIsTranslated)
{
    // The marked file gives each key a text beginning with T:, so a caption written into the code
    // or looked up under an unlisted key stands out.
    std::vector<std::string> keys = {"FileManagerDlgTitle", "FileNumber", "FileName", "FileSize", "FileCount"};
    for (const auto& command : CFileManagerDlg::Commands())
        keys.push_back(command.key);
    ASSERT_TRUE(qm::ui::WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
    CLanguageTable table;
    ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
    Sim();
    // Takes its own table in place of the global one, which still holds the English texts.
    CFileManagerDlg marked(*link, *starter, nullptr, services, &table);
    marked.show();
    EXPECT_EQ(marked.windowTitle(), QStringLiteral("T:FileManagerDlgTitle"));
    for (QPushButton* button : marked.findChildren<QPushButton*>())
        EXPECT_TRUE(button->text().startsWith(QStringLiteral("T:"))) << button->text().toStdString();
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(marked.List()->horizontalHeaderItem(c)->text().startsWith(QStringLiteral("T:")));
    EXPECT_TRUE(marked.CountLabel()->text().startsWith(QStringLiteral("T:FileCount")));
    QElapsedTimer timer;
    timer.start();
    // This dialog is a local and Settle watches the member, so the wait is written out. The
    // listing should end before the dialog is destroyed.
    while (marked.Busy() && timer.elapsed() < 10000)
        QTest::qWait(5);
}

TEST(FileManagerKeys, EveryKeyHasATextInAllThreeFiles)
{
    for (const char* file : {"lang_english.ini", "lang_chinese.ini", "lang_otherLanguage.ini"}) {
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(std::string(QM_LANGUAGE_DIR) + "/" + file)) << file;
        std::string text;
        for (const auto& command : CFileManagerDlg::Commands())
            EXPECT_EQ(table.GetControlText(command.key, text), 1) << file << ": " << command.key;
        for (const char* key : {"FileManagerDlgTitle", "SaveFailed", "ArcRowsNotSent", "DelAllAsk", "ReplaceProgramAsk",
                                "DownOk", "DownFailed", "NoData", "NoSelFile", "Failed", "ConnectFailed"})
            EXPECT_EQ(table.GetControlText(key, text), 1) << file << ": " << key;
        // Column headings and the count are looked up through GetDialogText, separately from the
        // control texts above.
        for (const char* key : {"FileNumber", "FileName", "FileSize", "FileCount"})
            EXPECT_EQ(table.GetDialogText(key, text), 1) << file << ": " << key;
    }
}

// Adds nothing but a suite name of its own, by which a test filter can pick or leave out the
// screenshots.
class Screenshots : public FileManagerTest {};

TEST_F(Screenshots, FileManagerWithAListingInEnglishAndChinese)
{
    for (const char* name : {"job1", "signboar", "\xD6\xD0\xCE\xC4"})
        Sim().store.add_program(name, sim::Bytes(720, 1));
    Sim().store.set_reported_current("job1");
    const std::pair<int, const char*> languages[] = {{2, "english"}, {1, "chinese"}};
    for (const auto& [language, languageName] : languages) {
        // The texts must be in place before Open builds the dialog, which is why a new dialog is
        // made for each language.
        ASSERT_TRUE(g_LanguageTable.LoadFile(std::string(QM_LANGUAGE_DIR) + "/" + LanguageFileName(language)));
        Open();
        QTest::qWait(100);
        const QString path = qm::ui::SaveScreenshot(
            *dialog,
            QStringLiteral("file_manager_%1_%2").arg(QString::fromLatin1(languageName), QGuiApplication::platformName()));
        EXPECT_FALSE(path.isEmpty());
        std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
        dialog.reset();
    }
}

} // namespace
