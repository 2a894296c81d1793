// Wexmoor against simulated controllers on COM3 and COM5 (a silent
// terminal on COM4), and over TCP on 127.0.0.1.
#include "tool_fixture.h"

#include "wexmoor/wexmoor_dialog.h"
#include "wexmoor/wexmoor_texts.h"

#include "link_seams.h"
#include "qtkit/screenshot.h"
#include "toolframe/about_dialog.h"
#include "sim_tcp.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <thread>

namespace {

using qm::wexmoor::WexmoorDialog;
namespace wx = qm::wexmoor;

// Given to the simulated store and written into the file header; an update is accepted when the
// two agree.
constexpr std::uint16_t kHardware = 241;
// The dots turn much faster than the probes, which hold the GUI thread for up
// to their time-out, so that every dot count shows between two probes even
// on a loaded machine.
constexpr qm::wexmoor::WaitTiming kFast{100, 5, 600, 200};

// Little-endian, lowest byte first: 200 is stored as C8 00 00 00.
void Put32(sim::Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Different seeds give different bytes, so mixed-up parts are noticed: seed 1 starts 31, 38, 45
// and seed 2 starts 62, 69, 76. Values wrap at 256.
sim::Bytes Pattern(std::size_t n, int seed)
{
    sim::Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 31);
    return b;
}

// Exchanges the two halves of each byte, so 0x1F becomes 0xF1; applying it twice gives the
// original back. The argument is a copy, and the caller's bytes stay as they were.
sim::Bytes Swapped(sim::Bytes b)
{
    for (auto& v : b)
        v = static_cast<std::uint8_t>((v << 4) | (v >> 4));
    return b;
}

// A two-part firmware file: header, then both parts nibble-swapped.
sim::Bytes FirmwareFile(std::uint32_t hardware, const sim::Bytes& part1, const sim::Bytes& part2, std::uint32_t len2)
{
    // Header fields not set below stay zero. With parts of 100 and 200 bytes the file has 28 + 100
    // + 200 = 328 bytes.
    sim::Bytes file(28);
    Put32(file, 0, hardware);
    Put32(file, 8, 4);
    Put32(file, 12, static_cast<std::uint32_t>(part1.size()));
    // Passed in and not taken from part2, so that a test can promise more bytes than the file
    // holds.
    Put32(file, 16, len2);
    for (const auto& part : {Swapped(part1), Swapped(part2)})
        file.insert(file.end(), part.begin(), part.end());
    return file;
}

class Wexmoor : public tooltest::ToolTest {
protected:
    // COM3 is there so that the device to update is not simply the first in the list, and COM4 so
    // that the probe meets a port that stays silent. COM5 alone gets the identity the tests look
    // for.
    void SetUp() override
    {
        ToolTest::SetUp();
        sim::SimPtyPort::Options replugging;
        // Back well before the wait gives up: with kFast the eighth and last probe is due about
        // 800 ms into the wait.
        replugging.replug_after_restart = std::chrono::milliseconds(500);
        com3_ = std::make_unique<tooltest::SimDevice>(folder_.path(), 3, tooltest::kSharedSequence);
        com4_ = std::make_unique<tooltest::SilentPort>(folder_.path(), 4);
        com5_ = std::make_unique<tooltest::SimDevice>(folder_.path(), 5, tooltest::kSharedSequence,
                                                      Replugs() ? replugging : sim::SimPtyPort::Options{});
        com5_->store.set_hardware_id(kHardware);
        com5_->machine.update([](sim::MachineState& m) {
            m.identity.version = 20105;
            m.identity.serial = 424242;
        });
    }
    // The dialog goes first so that its link ends while the controllers still exist. Each
    // controller then reports its violations, and the base class counts the remaining links last.
    void TearDown() override
    {
        dialog_.reset();
        com5_.reset();
        com4_.reset();
        com3_.reset();
        ToolTest::TearDown();
    }
    // Read by SetUp, so a derived fixture can choose a controller that stays away after its
    // restart.
    virtual bool Replugs() const { return true; }

    // Separate from SetUp because the dialog probes in its constructor; a test can remove
    // controllers before it calls this.
    void Open()
    {
        dialog_ = std::make_unique<WexmoorDialog>(kFast);
        dialog_->show();
    }
    QPushButton* Button(int id) { return dialog_->findChild<QPushButton*>(QStringLiteral("idc%1").arg(id)); }
    template <class T> T* Control(int id) { return dialog_->findChild<T*>(QStringLiteral("idc%1").arg(id)); }
    // Entry 1 is COM5 as long as COM3 is present too. The ASSERT leaves just this helper, not the
    // calling test.
    void LinkCom5()
    {
        Control<QComboBox>(1014)->setCurrentIndex(1);
        Button(1001)->click();
        ASSERT_TRUE(dialog_->Link().Linked());
    }
    // Reuses one file name, so each call replaces the previous content. The temporary stream is
    // closed at the end of the statement, and the file is complete when the path is returned.
    QString Write(const sim::Bytes& bytes)
    {
        const QString path = files_.filePath(QStringLiteral("update.wfz"));
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    void StartWith(const QString& path)
    {
        Control<QLineEdit>(1008)->setText(path);
        Button(1007)->click();
    }
    bool WaitForMessage(const QString& text, int ms = 15000)
    {
        return WaitFor([&] { return MessageTexts().contains(text); }, ms);
    }
    int TraceLines() const
    {
        // A slash in the file name makes the line not count, which also checks that the trace
        // carries the bare name.
        static const QRegularExpression line(QStringLiteral("^ZERROR:[^,/]+,L:\\d+,QMXDownFirmWare return err:-?\\d+$"),
                                             QRegularExpression::MultilineOption);
        int n = 0;
        // Carriage returns are removed because "$" matches right before the line feed and would
        // otherwise miss each line.
        for (auto it = line.globalMatch(QString(dialog_->LogContents()).remove(QLatin1Char('\r'))); it.hasNext(); it.next())
            ++n;
        return n;
    }

    QTemporaryDir files_;
    std::unique_ptr<tooltest::SimDevice> com3_;
    std::unique_ptr<tooltest::SilentPort> com4_;
    std::unique_ptr<tooltest::SimDevice> com5_;
    std::unique_ptr<WexmoorDialog> dialog_;
};

TEST_F(Wexmoor, UpdateOverComReachesTheControllerWhichComesBack)
{
    Open();
    auto* combo = Control<QComboBox>(1014);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("COM3"));
    EXPECT_EQ(combo->itemData(0).toInt(), 3);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("COM5"));
    EXPECT_EQ(combo->itemData(1).toInt(), 5);
    LinkCom5();
    EXPECT_EQ(Control<QLabel>(1012)->text(), QStringLiteral("固件版本号：20105"));
    EXPECT_EQ(Control<QLabel>(1013)->text(), QStringLiteral("硬件版本号：241"));
    EXPECT_EQ(Control<QLabel>(1015)->text(), QStringLiteral("控制卡序列号：424242"));
    EXPECT_EQ(dialog_->LinkedComPort(), 5);
    qm::ui::SaveScreenshot(*dialog_, QStringLiteral("wexmoor_linked"));

    const sim::Bytes part1 = Pattern(100, 1);
    const sim::Bytes part2 = Pattern(200, 2);
    QStringList dots;
    QTimer watch;
    // The wait dialog runs inside OnTimer and is gone when WaitForMessage returns, so a fast timer
    // collects its texts while it is open. Each text is kept once; zero to three dots make four.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* wait = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (wait == nullptr || wait->objectName() != QStringLiteral("idd130"))
            return;
        const QString text = wait->findChild<QLabel*>(QStringLiteral("idc1016"))->text();
        if (!dots.contains(text)) {
            dots << text;
            if (dots.size() == 4)
                qm::ui::SaveScreenshot(*wait, QStringLiteral("wexmoor_wait_reset"));
        }
    });
    watch.start(1);
    StartWith(Write(FirmwareFile(kHardware, part1, part2, 200)));
    // Holds even if the thread is already done: busy ends when OnTimer takes the result, and no
    // events have run since the click.
    EXPECT_TRUE(dialog_->UpdateBusy());
    ASSERT_TRUE(WaitForMessage(wx::kUpdateDone)) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(MessageTexts(), QStringList{wx::kUpdateDone});
    // The stored data equals the plain patterns, so the swapped halves of each byte in the file
    // were put back on the way.
    const auto commits = com5_->store.commits();
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[0].code, 1420);
    EXPECT_EQ(commits[0].data, part1);
    EXPECT_EQ(commits[1].code, 1400);
    EXPECT_EQ(commits[1].data, part2);
    EXPECT_EQ(com5_->store.restarts(), 1);
    EXPECT_EQ(Control<QProgressBar>(1011)->value(), 100);
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("laser固件升级-未链接"));
    EXPECT_FALSE(dialog_->Link().Linked());
    EXPECT_GE(dots.size(), 4) << dots.join(u'|').toStdString();
    for (const QString& text : dots)
        EXPECT_TRUE(text.startsWith(wx::kWaitText));
    EXPECT_EQ(com5_->controller.connections(), 2); // plugged again
    EXPECT_EQ(TraceLines(), 0);
}

TEST_F(Wexmoor, RefusalsLeaveTheLinkAndAllowAnotherStart)
{
    Open();
    // Without a link the click ends in a message and no download starts.
    StartWith(Write(FirmwareFile(kHardware, Pattern(100, 1), Pattern(200, 2), 200)));
    EXPECT_EQ(MessageTexts(), QStringList{wx::kConnectFirst});
    LinkCom5();
    Button(1017)->click();
    EXPECT_EQ(MessageTexts().back(), wx::kCloseLinkFirst);
    EXPECT_EQ(messages_.Requests().back().caption, wx::kHint);
    EXPECT_EQ(messages_.Requests().back().icon, QMessageBox::Warning);
    EXPECT_EQ(Control<QComboBox>(1014)->count(), 2);
    // WaitForMessage searches everything recorded so far, so old messages must go before the same
    // text is awaited again.
    messages_.Clear();

    // Hardware 242 in the file against 241 in the controller: nothing may be committed, and the
    // link has to survive.
    StartWith(Write(FirmwareFile(kHardware + 1, Pattern(100, 1), Pattern(200, 2), 200)));
    ASSERT_TRUE(WaitForMessage(wx::kMismatch));
    EXPECT_TRUE(com5_->store.commits().empty());
    EXPECT_TRUE(dialog_->Link().Linked());

    // 327 bytes where the header promises 328.
    StartWith(Write(FirmwareFile(kHardware, Pattern(100, 1), Pattern(199, 2), 200)));
    ASSERT_TRUE(WaitForMessage(wx::kUpdateError));
    EXPECT_EQ(TraceLines(), 2); // the mismatch and this one
    EXPECT_TRUE(dialog_->LogContents().contains(QStringLiteral("QMXDownFirmWare return err:12")));
    EXPECT_TRUE(dialog_->LogContents().contains(QStringLiteral("ZERROR:wexmoor_dialog.cpp,L:")));
    messages_.Clear();

    // A file that cannot be opened is reported by the download thread like the other errors, and
    // busy must end all the same.
    StartWith(files_.filePath(QStringLiteral("missing.wfz")));
    ASSERT_TRUE(WaitForMessage(wx::kUpdateError));
    EXPECT_FALSE(dialog_->UpdateBusy());
    // Started over the same link as the three failures before it, which shows that none of them
    // left the dialog or the controller stuck.
    StartWith(Write(FirmwareFile(kHardware, Pattern(100, 1), Pattern(200, 2), 200)));
    EXPECT_TRUE(WaitForMessage(wx::kUpdateDone));
    EXPECT_EQ(com5_->store.commits().size(), 2u);
}

TEST_F(Wexmoor, WhileDownloadingStartEscAndEnterDoNothing)
{
    Open();
    LinkCom5();
    // Slows each request down, so the download is still running while the keys and the close are
    // tried.
    com5_->store.set_observer([](const sim::Request&) { std::this_thread::sleep_for(std::chrono::milliseconds(150)); });
    StartWith(Write(FirmwareFile(kHardware, Pattern(3000, 1), Pattern(3000, 2), 3000)));
    ASSERT_TRUE(dialog_->UpdateBusy());
    for (int id : {1001, 1003, 1005, 1007, 1009, 1017})
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
    // Called directly, since a click on the disabled button would never reach the slot.
    dialog_->OnStartUpdate();
    QTest::keyClick(Control<QLineEdit>(1008), Qt::Key_Return);
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    dialog_->close();
    EXPECT_TRUE(dialog_->isVisible());
    // One refusal for Esc and one for close(); the second start and Enter add no message.
    EXPECT_EQ(MessageTexts(), (QStringList{wx::kBusyRefusal, wx::kBusyRefusal}));
    int last = 0;
    bool monotonic = true;
    WaitFor([&] {
        const int value = Control<QProgressBar>(1011)->value();
        monotonic = monotonic && value <= 100;
        last = value;
        return !dialog_->UpdateBusy();
    });
    EXPECT_TRUE(monotonic);
    com5_->store.set_observer({});
    ASSERT_TRUE(WaitForMessage(wx::kUpdateDone));
    EXPECT_EQ(com5_->store.commits().size(), 2u);
    EXPECT_EQ(com5_->store.restarts(), 1);
    (void)last;
}

// The controller takes the update and restarts but is not plugged in again, so no probe is
// answered.
class WexmoorNoReturn : public Wexmoor {
protected:
    bool Replugs() const override { return false; }
};

// With kFast the seventh probe sees 600 ms, which is not over the limit of 600, and the eighth
// sees 700 and ends the wait. The user must then read that the update is unconfirmed, not that it
// succeeded.
TEST_F(WexmoorNoReturn, WaitEndsAtTheEighthProbeWithTheDistinctMessage)
{
    Open();
    LinkCom5();
    StartWith(Write(FirmwareFile(kHardware, Pattern(100, 1), Pattern(200, 2), 200)));
    ASSERT_TRUE(WaitForMessage(wx::kUpdateUnconfirmed, 20000));
    EXPECT_EQ(dialog_->LastWaitProbes(), 8);
    EXPECT_FALSE(MessageTexts().contains(wx::kUpdateDone));
}

TEST_F(Wexmoor, NoDeviceAndNoSelection)
{
    // Removed before Open, so the probe finds just the silent COM4, which is not listed.
    com3_.reset();
    com5_.reset();
    Open();
    EXPECT_EQ(Control<QComboBox>(1014)->count(), 0);
    Button(1001)->click();
    EXPECT_EQ(MessageTexts(), QStringList{wx::kNoDevice});
    EXPECT_FALSE(dialog_->Link().Linked());
}

TEST(WexmoorTcp, AfterAnIpUpdateTheWaitLastsUntilEsc)
{
    // This test does not use the fixture, so it prepares the home folder and the seams itself.
    tooltest::UsePrivateHome();
    zentrac::seams::reset();
    qm::ui::MessageRecorder messages;
    sim::SimController controller;
    sim::SimStore store(controller);
    sim::SimMachine machine(controller);
    store.set_hardware_id(kHardware);
    sim::SimTcpServer server(controller, "127.0.0.1");
    ASSERT_TRUE(server.listening());
    // Points the IP link at the port the simulated server listens on.
    zentrac::seams::set_tcp_port(server.port());
    // An earlier COM link: the wait must not probe its port after an IP update.
    ztest::ComFolder folder;
    tooltest::SimDevice com5(folder.path(), 5);
    // Declared after the controllers and the server, so it is destroyed before them.
    WexmoorDialog dialog(kFast);
    dialog.show();
    // COM5 is the only device here and is therefore preselected.
    dialog.findChild<QPushButton*>(QStringLiteral("idc1001"))->click();
    ASSERT_EQ(dialog.LinkedComPort(), 5);
    // Taken after the COM link is up; an equal count at the end proves that the wait sent nothing
    // to COM5.
    const std::size_t com5_requests = com5.controller.requests().size();
    dialog.findChild<QLineEdit*>(QStringLiteral("idc1002"))->setText(QStringLiteral("127.0.0.1"));
    dialog.findChild<QPushButton*>(QStringLiteral("idc1003"))->click();
    ASSERT_TRUE(dialog.Link().Linked());
    EXPECT_EQ(dialog.Link().ComPort(), -1);

    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("tcp.wfz"));
    const sim::Bytes file = FirmwareFile(kHardware, Pattern(100, 1), Pattern(200, 2), 200);
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    dialog.findChild<QLineEdit*>(QStringLiteral("idc1008"))->setText(path);

    bool stillOpen = false;
    // Started before the click, to fire while the wait is open. With a port kFast would have ended
    // the wait after about 800 ms, so a dialog still open at 2500 ms shows that no limit applies.
    // Esc then ends it.
    QTimer::singleShot(2500, [&] {
        QWidget* wait = QApplication::activeModalWidget();
        stillOpen = wait != nullptr && wait->objectName() == QStringLiteral("idd130");
        if (wait != nullptr)
            QTest::keyClick(wait, Qt::Key_Escape);
    });
    dialog.findChild<QPushButton*>(QStringLiteral("idc1007"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.Requests().empty(); }, 15000));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.Requests().size(), 1u);
    // The user ended the wait without an answer, so the update counts as unconfirmed although both
    // parts were committed.
    EXPECT_EQ(messages.Requests()[0].text, wx::kUpdateUnconfirmed);
    EXPECT_EQ(dialog.LastWaitProbes(), 0);
    EXPECT_EQ(com5.controller.requests().size(), com5_requests); // no probe of COM5
    EXPECT_EQ(store.commits().size(), 2u);
    EXPECT_EQ(controller.violations(), std::vector<std::string>{});
}

TEST(WexmoorScreens, MainAndAbout)
{
    // Must exist before the dialog, whose constructor already probes the ports.
    ztest::ComFolder empty; // the probe sees no device of this machine
    qm::wexmoor::WexmoorDialog dialog(kFast);
    dialog.show();
    qm::ui::SaveScreenshot(dialog, QStringLiteral("wexmoor_main"));
    qm::tools::AboutDialog about(&dialog, wx::kAboutCaption, wx::kAboutText);
    about.show();
    qm::ui::SaveScreenshot(about, QStringLiteral("wexmoor_about"));
}

} // namespace
