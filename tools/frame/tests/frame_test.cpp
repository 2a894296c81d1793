// The service tool frame against simulated controllers: titles, the log
// pane, linking, the COM probe and the About action.
#include "tool_fixture.h"

#include "toolframe/service_dialog.h"
#include "toolframe/trace.h"

#include "link_registry.h"
#include "link_seams.h"
#include "qtkit/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

using qm::tools::LogText;
using qm::tools::ServiceDialog;

// The order is title prefix, About entry, About caption, About text; the prefix opens window
// titles such as "Tool-未链接".
qm::tools::ToolTexts Texts()
{
    return {QStringLiteral("Tool"), QStringLiteral("About Tool(&A)..."), QStringLiteral("About"),
            QStringLiteral("A tool")};
}

// A bare ServiceDialog for the tests. It lays out the widgets the base class provides, hands back
// a settable port where a real tool would read a control, and counts the AfterLink calls.
class FrameDialog : public ServiceDialog {
public:
    FrameDialog() : ServiceDialog(Texts())
    {
        auto* grid = new QGridLayout(this);
        grid->addWidget(linkCom_, 0, 0);
        grid->addWidget(ipEdit_, 0, 1);
        grid->addWidget(linkEth_, 0, 2);
        grid->addWidget(closeLink_, 0, 3);
        grid->addWidget(logPane_, 1, 0, 1, 4);
        StartTimer();
    }
    int port = 7;
    int after_links = 0;

protected:
    bool ComPortToLink(int& p) override
    {
        p = port;
        return true;
    }
    void AfterLink() override { ++after_links; }
};

// The limit is compared with the length before the append, so one append may pass it: 9999 + 5
// stays at 10004, and the next append empties the log and leaves just its own text. Exactly 10000
// is not yet over, so 10000 + 3 gives 10003.
TEST(LogText, EmptiedOnlyOnceOverTheLimit)
{
    struct Case {
        qsizetype before;
        qsizetype added;
        qsizetype after;
        bool emptied;
    };
    for (const Case& c : {Case{9999, 5, 10004, false}, Case{10004, 1, 1, true}, Case{10000, 3, 10003, false},
                          Case{0, 0, 0, false}}) {
        LogText log;
        // Sets the starting length; the return value of the second append is the one judged.
        log.Append(QString(c.before, QLatin1Char('x')));
        EXPECT_EQ(log.Append(QString(c.added, QLatin1Char('y'))), c.emptied) << c.before;
        EXPECT_EQ(log.Text().size(), c.after) << c.before;
    }
}

// The second piece already holds CR LF and must not gain another CR, while the bare line feeds of
// the first gain one each.
TEST(LogText, LineFeedsBecomeCrLfOnce)
{
    LogText log;
    log.Append(QStringLiteral("a\nb\n"));
    log.Append(QStringLiteral("c\r\nd"));
    EXPECT_EQ(log.Text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(Trace, LocationIsTheBaseName)
{
    EXPECT_STREQ(qm::tools::SourceBaseName("/build/x/tools/wexmoor/src/a.cpp"), "a.cpp");
    EXPECT_STREQ(qm::tools::SourceBaseName("a.cpp"), "a.cpp");
    // Trace lines carry this macro, so it has to give the bare name whatever path the compiler was
    // called with.
    EXPECT_STREQ(QM_TRACE_FILE, "frame_test.cpp");
}

class Frame : public tooltest::ToolTest {};

// One dialog goes through all the steps, so the recorded messages add up: one after the failed COM
// link, two after the failed IP link.
TEST_F(Frame, TitlesAfterEachEvent)
{
    tooltest::SimDevice device(folder_.path(), 7);
    FrameDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tool-未链接"));
    // idc1001 links over COM, idc1003 links to the address typed in idc1002, and idc1005 closes
    // the link.
    dialog.findChild<QPushButton*>(QStringLiteral("idc1001"))->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tool-链接成功"));
    EXPECT_EQ(dialog.after_links, 1);
    EXPECT_TRUE(MessageTexts().isEmpty());

    dialog.port = 2; // nothing there
    dialog.findChild<QPushButton*>(QStringLiteral("idc1001"))->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tool-链接失败"));
    // The link to COM7 is gone as well: a failed attempt does not fall back to the earlier link.
    EXPECT_FALSE(dialog.Link().Linked());
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("链接失败")});
    EXPECT_TRUE(dialog.LogContents().contains(QStringLiteral("COM2 = ") + QString::fromStdString(folder_.com(2)) +
                                              QStringLiteral(": no such device")))
        << dialog.LogContents().toStdString();

    zentrac::seams::set_tcp_port(1); // nothing listens on 127.0.0.1:1
    dialog.findChild<QLineEdit*>(QStringLiteral("idc1002"))->setText(QStringLiteral("127.0.0.1"));
    dialog.findChild<QPushButton*>(QStringLiteral("idc1003"))->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tool-链接失败"));
    EXPECT_EQ(MessageTexts().size(), 2);

    dialog.port = 7;
    dialog.findChild<QPushButton*>(QStringLiteral("idc1001"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("idc1005"))->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tool-未链接"));
    EXPECT_EQ(zentrac::LiveLinkCount(), 0u);
}

// Both clicks count as links, while the live count of one shows that the first link was closed and
// not merely replaced.
TEST_F(Frame, LinkingWhileLinkedClosesTheFirstLink)
{
    tooltest::SimDevice device(folder_.path(), 7);
    FrameDialog dialog;
    dialog.findChild<QPushButton*>(QStringLiteral("idc1001"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("idc1001"))->click();
    EXPECT_EQ(dialog.after_links, 2);
    EXPECT_EQ(zentrac::LiveLinkCount(), 1u);
    // TearDown expects no live link, so the second one is closed here.
    dialog.Link().Close();
}

// COM4 can be opened but stays silent, so it must be left out. With true the result holds just the
// first answering port, which is why COM5 is missing from the second list. Either way the probe
// leaves no link open.
TEST_F(Frame, ProbeFindsAnsweringPortsAndClosesTheirLinks)
{
    tooltest::SimDevice com3(folder_.path(), 3, tooltest::kSharedSequence);
    tooltest::SilentPort com4(folder_.path(), 4);
    tooltest::SimDevice com5(folder_.path(), 5, tooltest::kSharedSequence);
    EXPECT_EQ(qm::tools::ProbeComPorts(false), (std::vector<int>{3, 5}));
    EXPECT_EQ(zentrac::LiveLinkCount(), 0u);
    EXPECT_EQ(qm::tools::ProbeComPorts(true), (std::vector<int>{3}));
    EXPECT_EQ(zentrac::LiveLinkCount(), 0u);
}

// The reason comes from the error code together with the state of the port. COM2 has no entry in
// the folder, COM9 leads to a plain file, and 0 is no port number. COM4 appears twice because the
// same port reads differently for "no reply" and for "could not be opened".
TEST_F(Frame, FailedComLinkNamesTheDeviceAndTheReason)
{
    tooltest::SilentPort com4(folder_.path(), 4);
    const std::string plain = folder_.path() + "/plain";
    { std::ofstream(plain) << "x"; }
    ASSERT_EQ(::symlink(plain.c_str(), folder_.com(9).c_str()), 0);
    struct Case {
        int port;
        int error;
        std::string ends;
    };
    for (const Case& c : {Case{2, LINK_ERR_SERIAL_OPEN, "no such device (is the controller plugged in?)"},
                          Case{9, LINK_ERR_SERIAL_OPEN, "not a serial device"},
                          Case{4, LINK_ERR_NO_REPLY, "no controller answered"},
                          Case{4, LINK_ERR_SERIAL_OPEN, "cannot be opened (in use by another program?)"},
                          Case{0, LINK_ERR_SERIAL_OPEN, "no device has this port number"}}) {
        const std::string line = qm::tools::DescribeComFailure(c.port, c.error);
        // A search from the end limited to position 0 can match just at the start, which makes
        // this a prefix check.
        EXPECT_EQ(line.rfind("COM" + std::to_string(c.port) + " = ", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with(c.ends)) << line;
    }
}

TEST_F(Frame, TraceFromAnotherThreadReachesThePaneOnTheGuiThread)
{
    FrameDialog dialog;
    // The last argument contains "%s" on purpose: it has to arrive as plain text and not be taken
    // as a format a second time.
    std::thread worker([&] { dialog.TraceMessage("ZERROR:%s,L:%u,%s\r\n", QM_TRACE_FILE, 12u, "%s outside"); });
    worker.join();
    // The worker has ended, but no events have run since, so the line is still on its way to the
    // GUI thread. WaitFor processes events, and the line then appears.
    EXPECT_FALSE(dialog.LogContents().contains(QStringLiteral("ZERROR")));
    EXPECT_TRUE(WaitFor([&] { return dialog.LogContents().contains(QStringLiteral("ZERROR")); }));
    // The trace may follow earlier output or be the first line of the log. The leading line feed
    // in the first form makes sure it starts a line of its own.
    EXPECT_TRUE(dialog.LogContents().endsWith(QStringLiteral("\nZERROR:frame_test.cpp,L:12,%s outside\r\n")) ||
                dialog.LogContents() == QStringLiteral("ZERROR:frame_test.cpp,L:12,%s outside\r\n"));
    // The pane's plain text has a bare line feed where the log keeps CR LF.
    EXPECT_TRUE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("idc1010"))
                    ->toPlainText()
                    .endsWith(QStringLiteral("ZERROR:frame_test.cpp,L:12,%s outside\n")));
}

TEST_F(Frame, PaneShowsItsNewestLine)
{
    FrameDialog dialog;
    dialog.resize(400, 200);
    dialog.show();
    for (int i = 0; i < 200; ++i)
        dialog.Log("line %d\n", i);
    QScrollBar* bar = dialog.findChild<QPlainTextEdit*>(QStringLiteral("idc1010"))->verticalScrollBar();
    // Without overflow both value and maximum would be 0, and the next check would pass with no
    // scrolling at all.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(Frame, EnterDoesNothingAndNoButtonIsDefault)
{
    tooltest::SimDevice device(folder_.path(), 7);
    FrameDialog dialog;
    dialog.show();
    // A QPushButton in a QDialog is autoDefault unless told otherwise, and Enter in the line edit
    // would then click one of them.
    for (auto* button : dialog.findChildren<QPushButton*>())
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->objectName().toStdString();
    QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("idc1002")), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.after_links, 0);
    EXPECT_EQ(zentrac::LiveLinkCount(), 0u);
}

TEST_F(Frame, AboutActionOnF1OpensTheAboutBox)
{
    FrameDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.actions().contains(dialog.AboutAction()));
    EXPECT_EQ(dialog.AboutAction()->shortcut(), QKeySequence(Qt::Key_F1));
    QString seen;
    // Queued before trigger(), because the modal box runs an event loop of its own and the timer
    // has to fire inside it. If no modal box is up, seen stays empty and the last check fails.
    QTimer::singleShot(0, [&] {
        QWidget* about = QApplication::activeModalWidget();
        if (about == nullptr)
            return;
        seen = about->windowTitle();
        qm::ui::SaveScreenshot(*about, QStringLiteral("frame_about"));
        about->close();
    });
    dialog.AboutAction()->trigger();
    EXPECT_EQ(seen, QStringLiteral("About"));
}

} // namespace
