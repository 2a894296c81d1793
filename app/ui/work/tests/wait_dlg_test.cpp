// The real wait dialog in front of fake jobs.
#include "work/job_messages.h"
#include "work/wait_dlg.h"

#include "language/language_table.h"
#include "qtkit/message_box.h"
#include "qtkit/screenshot.h"
#include "shape/shape_list.h"
#include "workthread/model_freeze.h"
#include "workthread/work_thread.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

constexpr WorkerMessage kFakeError{"the fake builder failed", "fake"};

// Runs `body` once the dialog is up, inside its modal loop.
void WhenShown(std::function<void(CWaitDlg&)> body)
{
    // Polls because the dialog appears later, inside a blocking RunWorkJob call; the modal loop
    // keeps this timer firing.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, body] {
        auto* dialog = dynamic_cast<CWaitDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Stopped before body runs: a body that waits with qWait processes events, and a live
        // timer would then enter it again.
        poll->stop();
        // Deleted later, not at once, because this code runs inside the timer's own signal.
        poll->deleteLater();
        body(*dialog);
    });
    poll->start();
}

// A job that lasts until the test releases it or it is cancelled. The row refers to release, so
// the flag must outlive the worker.
JobRow WaitingRow(std::atomic<bool>& release)
{
    JobRow row;
    row.run = [&release](WorkJob&, JobState& state) {
        while (!release && !state.IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    return row;
}

TEST(WaitDlg, EscAndCloseLeaveItOpenAndCancelIsOfferedForSomeJobsOnly)
{
    std::atomic<bool> release{false};
    JobTable table;
    // Row 0 is unused, so filling starts at 1.
    for (std::size_t code = 1; code <= kLastJobCode; ++code)
        table.rows[code] = WaitingRow(release);
    CWorkThread worker(std::move(table));
    QtWaitDialogHost host;
    WorkerJobStarter starter(worker, host);
    for (std::int32_t code = 1; code <= kLastJobCode; ++code) {
        // Reset for each code; left true from the round before, the job would end at once and the
        // dialog could close before it is examined.
        release = false;
        bool enabled = false;
        bool stillOpen = false;
        QString title;
        QString label;
        WhenShown([&](CWaitDlg& dialog) {
            enabled = dialog.CancelButton()->isEnabled();
            title = dialog.windowTitle();
            label = dialog.Label()->text();
            // Tries Escape, Return and a close request in turn, then runs events for 30 ms so that
            // a wrongly accepted one would have hidden the dialog by the check.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Return);
            dialog.close();
            QTest::qWait(30);
            stillOpen = dialog.isVisible();
            // Released last, so the job ends by itself and the result is 1 rather than the 0 of a
            // cancelled job.
            release = true;
        });
        WorkJob job;
        job.JobCode = code;
        // Blocks until the dialog has closed, so the locals that the body fills by reference are
        // alive then and set afterwards.
        EXPECT_EQ(starter.RunWorkJob(job, false).result, 1) << code;
        EXPECT_TRUE(stillOpen) << code;
        EXPECT_EQ(enabled, IsCancellableJob(code)) << code;
        if (IsDownloadJob(code)) {
            EXPECT_EQ(title, QStringLiteral("DownloadFile"));
            EXPECT_EQ(label, QStringLiteral("WaitDlgDown"));
        } else {
            // No language file is loaded, so the keys appear as the texts. The one mark is the
            // starting state, read before the first 200 ms tick; downloads show none.
            EXPECT_EQ(label, QStringLiteral("WaitDlgMsg *"));
        }
    }
}

TEST(WaitDlg, CancelEndsARunningBuildWithZero)
{
    std::atomic<bool> release{false};
    JobTable table;
    table.rows[JOB_BUILD_PROGRAM] = WaitingRow(release);
    CWorkThread worker(std::move(table));
    QtWaitDialogHost host;
    WorkerJobStarter starter(worker, host);
    // The screenshot shows the dialog as the operator reads it.
    ASSERT_TRUE(g_LanguageTable.LoadFile(QM_SOURCE_DIR "/app/settings/language/files/lang_english.ini"));
    WhenShown([](CWaitDlg& dialog) {
        // Ticks fall at about 200 and 400 ms, so this wait ends before the third at 600.
        QTest::qWait(450); // two ticks: the marks move
        // Compares just the start, because the marks behind the message change with the ticks.
        EXPECT_TRUE(dialog.findChild<QLabel*>()->text().startsWith(QStringLiteral("Working, please wait")));
        EXPECT_FALSE(qm::ui::SaveScreenshot(dialog, QStringLiteral("wait_dialog_build")).isEmpty());
        // Release stays false, so this click is what ends the job, and the result must be 0.
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    WorkJob job;
    job.JobCode = JOB_BUILD_PROGRAM;
    EXPECT_EQ(starter.RunWorkJob(job, true).result, 0);
    // The table is global, and the other dialog test expects bare keys, so an empty one is put
    // back.
    g_LanguageTable = CLanguageTable{};
}

// The builder's box is made on the GUI thread over the wait dialog while
// the worker waits for it.
TEST(WaitDlg, BuilderMessagesAreShownOverTheDialogOnTheGuiThread)
{
    // In the first round the job ends right after its message; in the second it runs on until it
    // is cancelled.
    for (bool keepsRunning : {false, true}) {
        JobTable table;
        std::atomic<bool> jobEnded{false};
        table.rows[JOB_BUILD_PROGRAM].run = [&, keepsRunning](WorkJob&, JobState& state) {
            // The sink's call blocks the worker until the message handler returns, so jobEnded
            // cannot become true while the message is up.
            ReportJobError(state, kFakeError);
            while (keepsRunning && !state.IsCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            jobEnded = true;
        };
        CWorkThread worker(std::move(table), GuiJobMessageSink());
        bool overDialog = false;
        bool onGuiThread = false;
        // Starts true so that the check below also fails if the handler is not called.
        bool endedWhileShown = true;
        qm::ui::SetMessageHandler([&](const qm::ui::MessageRequest& request) {
            overDialog = dynamic_cast<CWaitDlg*>(request.parent) != nullptr;
            onGuiThread = QThread::currentThread() == qApp->thread();
            // Gives a worker that did not wait for the answer time to set jobEnded.
            QTest::qWait(50);
            endedWhileShown = jobEnded.load();
            return QMessageBox::Ok;
        });
        QtWaitDialogHost host;
        WorkerJobStarter starter(worker, host);
        WorkJob job;
        job.JobCode = JOB_BUILD_PROGRAM;
        const JobOutcome outcome = starter.RunWorkJob(job, true);
        // The handler refers to locals of this round, so it is removed before they go out of
        // scope.
        qm::ui::SetMessageHandler({});
        EXPECT_TRUE(onGuiThread);
        EXPECT_TRUE(overDialog);
        EXPECT_FALSE(endedWhileShown);
        EXPECT_TRUE(outcome.aborted);
        // A finished builder may or may not have ended before the tick; a
        // running one is cancelled.
        if (keepsRunning) {
            EXPECT_EQ(outcome.result, 0);
        }
    }
}

// A fake job 8 changes the drawing while a timer repaints every 5 ms: the
// paint leaves the model alone while it is frozen, and a device change and
// a deferred action arriving meanwhile run after the dialog closed.
TEST(WaitDlg, TheModelIsLeftAloneDuringAJob)
{
    CShapeList drawing;
    std::atomic<bool> running{false};
    JobTable table;
    table.rows[JOB_UNITE_LINES].run = [&](WorkJob&, JobState&) {
        running = true;
        // Forty sleeps of 2 ms make the job last at least 80 ms, room for about 16 repaints at 5
        // ms; the test asks for more than 5.
        for (int i = 0; i < 40; ++i) {
            drawing.AddTail(new CShape);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        running = false;
    };
    CWorkThread worker(std::move(table));
    QtWaitDialogHost host;
    WorkerJobStarter starter(worker, host);
    int walksDuringJob = 0;
    int paints = 0;
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        ++paints;
        // Returning here keeps the walk below off a list to which the worker may be adding shapes.
        if (g_ModelFrozen)
            return; // the cached frame
        // Counts paints that got past the freeze while the job was changing the list; the test
        // expects none.
        if (running)
            ++walksDuringJob;
        std::size_t n = 0;
        for (CShape* s : drawing)
            n += s != nullptr ? 1 : 0;
        (void)n;
    });
    repaint.start(5);
    std::vector<std::string> order;
    WhenShown([&](CWaitDlg&) {
        // Handed over while the dialog is open, so it has to wait. When it runs, it notes whether
        // a modal widget is still active.
        RunWhenModelFree([&] { order.push_back(QApplication::activeModalWidget() == nullptr ? "after" : "during"); });
    });
    WorkJob job;
    job.JobCode = JOB_UNITE_LINES;
    EXPECT_EQ(starter.RunWorkJob(job, false).result, 1);
    repaint.stop();
    EXPECT_GT(paints, 5);
    EXPECT_EQ(walksDuringJob, 0);
    // No events are processed after RunWorkJob returns, so the action must have run before that,
    // once and with the dialog gone.
    EXPECT_EQ(order, std::vector<std::string>{"after"});
    EXPECT_EQ(drawing.GetCount(), 40u);
    // Deletes the 40 shapes that the job allocated with new.
    drawing.DeleteAll();
}

} // namespace
