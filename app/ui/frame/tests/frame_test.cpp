/*
 * Runs the application over temporary folders and checks the main frame from outside: its bars and
 * dock, its command states, the splash picture, the closing prompt and two dialogs. Settings and
 * pictures are read from the folders, so a test that needs one writes it before it creates the
 * AppRun. Commands are triggered through their actions, and UpdateCommandUi brings the action
 * states up to date before most tests read them. Answers to message boxes are queued before the
 * call that asks.
 */
#include "app_fixture.h"

#include "frame/command_ids.h"
#include "frame/about_dlg.h"
#include "frame/command_table.h"
#include "profile/file_bytes.h"
#include "view/tessel_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QLocale>
#include <QStatusBar>
#include <QToolBar>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

using uitest::AppFolders;
using uitest::AppRun;
using uitest::WaitFor;

TEST(Frame, ToolbarsAndDockAsPlaced)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CMainFrame& frame = run.Frame();
    // Each bar is paired with the area it must occupy on a first start, when the fresh folders
    // hold no layout of an earlier run.
    const std::pair<int, Qt::ToolBarArea> rows[] = {
        {cmd::kSystemBar, Qt::TopToolBarArea},     {cmd::kOutputBar, Qt::TopToolBarArea},
        {cmd::kEditBar, Qt::LeftToolBarArea},      {cmd::kAlignBar, Qt::BottomToolBarArea},
        {cmd::kLayersBar, Qt::BottomToolBarArea},
    };
    for (const auto& [id, area] : rows) {
        SCOPED_TRACE(id);
        QToolBar* bar = frame.Toolbar(id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(frame.toolBarArea(bar), area);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->iconSize(), QSize(16, 15));
    }
    // Both bars start at the bottom, but only the align bar may be dragged to the top.
    EXPECT_FALSE(frame.Toolbar(cmd::kLayersBar)->isAreaAllowed(Qt::TopToolBarArea));
    EXPECT_TRUE(frame.Toolbar(cmd::kAlignBar)->isAreaAllowed(Qt::TopToolBarArea));
    // Main and output bars share the top row.
    EXPECT_EQ(frame.Toolbar(cmd::kSystemBar)->y(), frame.Toolbar(cmd::kOutputBar)->y());
    EXPECT_LT(frame.Toolbar(cmd::kSystemBar)->x(), frame.Toolbar(cmd::kOutputBar)->x());
    // QToolBar keeps separators in its action list too, so they count towards the 20.
    EXPECT_EQ(frame.Toolbar(cmd::kLayersBar)->actions().size(), 20);

    EXPECT_EQ(frame.dockWidgetArea(frame.Dock()), Qt::RightDockWidgetArea);
    // The dock may have no width until the layout has run. After that, a width up to 12 pixels
    // either side of kDockWidth passes.
    ASSERT_TRUE(WaitFor([&] { return frame.Dock()->width() > 0; }, 2000));
    EXPECT_NEAR(frame.Dock()->width(), CMainFrame::kDockWidth, 12);
}

TEST(Frame, EachBarToggleHidesAndShows)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CMainFrame& frame = run.Frame();
    QWidget* panel = frame.ControlPanelHost();
    // Every toggle is triggered twice, hiding its bar and then showing it, so each round leaves
    // the frame as it found it for the next id.
    for (int id : {cmd::kSystemBar, cmd::kOutputBar, cmd::kEditBar, cmd::kAlignBar, cmd::kLayersBar,
                   cmd::kControlDock, cmd::kStatusBar}) {
        SCOPED_TRACE(id);
        QAction* toggle = frame.Commands().Action(id);
        // Toolbar() serves only the five tool bars; the dock and the status bar have their own
        // accessors. The casts give the branches the common type QWidget*.
        QWidget* bar = id == cmd::kControlDock ? static_cast<QWidget*>(frame.Dock())
                       : id == cmd::kStatusBar ? static_cast<QWidget*>(frame.statusBar())
                                               : frame.Toolbar(id);
        frame.UpdateCommandUi();
        // This has to hold before going on, because trigger() does nothing on a disabled action
        // and the checks below would then fail for the wrong reason.
        ASSERT_TRUE(toggle->isEnabled());
        EXPECT_TRUE(toggle->isChecked());
        toggle->trigger();
        frame.UpdateCommandUi();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(toggle->isChecked());
        toggle->trigger();
        frame.UpdateCommandUi();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(toggle->isChecked());
    }
    // Hiding and showing the dock must keep the same panel widget inside it, not build another.
    EXPECT_EQ(frame.Dock()->widget(), panel);
}

TEST(Frame, EveryCommandHasItsActionAndUnboundOnesAreDisabled)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CMainFrame& frame = run.Frame();
    frame.UpdateCommandUi();
    for (const CommandRow& row : CommandRows()) {
        // Actions are found by object name, "cmd" followed by the id, so row 32776 must have an
        // action named cmd32776.
        QAction* action = frame.findChild<QAction*>(QStringLiteral("cmd%1").arg(row.id));
        ASSERT_NE(action, nullptr) << row.id;
        if (row.owner == CommandOwner::View && frame.Commands().HasHandler(row.id))
            continue; // the view's update rules decide
        // For the remaining rows, enabled means that a handler is bound. The four recent file ids,
        // kRecentFile1 to kRecentFile1 + 3, are the exception: they are disabled here because no
        // file has been opened yet.
        EXPECT_EQ(action->isEnabled(), frame.Commands().HasHandler(row.id) && (row.id < cmd::kRecentFile1 || row.id > cmd::kRecentFile1 + 3)) << row.id;
    }
    // The view's commands on the empty drawing; those whose dialog is not
    // built have no handler.
    EXPECT_TRUE(frame.Commands().Action(32776)->isEnabled());
    EXPECT_TRUE(frame.Commands().Action(32776)->isChecked());
    EXPECT_FALSE(frame.Commands().Action(cmd::kCopy)->isEnabled());
    EXPECT_FALSE(frame.Commands().Action(32782)->isEnabled());
    EXPECT_TRUE(frame.Commands().Action(32781)->isEnabled());
    // A bound handler is not enough for these: their update rules also look at the drawing, and
    // this one is empty.
    for (int id : {32793, 32789, 32790, 32804, 32886, 32811}) { // the array and editing dialogs
        EXPECT_TRUE(frame.Commands().HasHandler(id)) << id;
        EXPECT_FALSE(frame.Commands().Action(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(frame.Commands().Action(32773)->isEnabled()); // the machine options
    // The lists are compared in order, and Qt treats the first entry as the primary shortcut, so
    // Ctrl+C has to come before Ctrl+Ins.
    EXPECT_EQ(frame.Commands().Action(cmd::kCopy)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Ins"))}));
    EXPECT_EQ(frame.Commands().Action(cmd::kFileNew)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_TRUE(frame.Commands().Action(cmd::kImport)->isEnabled());
    EXPECT_FALSE(frame.Commands().Action(cmd::kCut)->isEnabled());
}

// A comma-decimal C library locale, built into the build tree when missing.
bool UseGermanNumbers()
{
    const std::string root = QM_LOCALE_DIR;
    const std::string locale = root + "/de_DE.UTF-8";
    // The locale is built once; later runs find its LC_NUMERIC and go straight to setting it.
    if (!std::filesystem::exists(locale + "/LC_NUMERIC")) {
        std::filesystem::create_directories(root);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + locale + "' >/dev/null 2>&1";
        // A status other than 0 also covers a missing localedef tool or missing locale sources.
        // The caller then skips its test instead of failing it.
        if (std::system(command.c_str()) != 0)
            return false;
    }
    ::setenv("LOCPATH", root.c_str(), 1);
    // LOCPATH has to be set before this call, because glibc searches it when it loads the locale.
    // Only the number category changes, and a null result means that the locale could not be
    // loaded.
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST(Frame, PositionTextIgnoresTheLocale)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    if (!UseGermanNumbers())
        GTEST_SKIP() << "cannot build the de_DE.UTF-8 locale";
    // Qt and the C library keep separate locales, so both are made German; whichever one the
    // position text is formatted with, a dependence on it would show as a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    char probe[16];
    // The probe proves that the comma locale is really in force: 0.5 must print as 0,5, otherwise
    // the position check would pass without testing anything.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    run.Frame().SetPositionText(1.5, -2.0);
    // Both settings belong to the whole process, so they are put back for the tests that follow.
    // The texts are already stored and can be compared afterwards.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(probe, "0,5");
    EXPECT_EQ(run.Frame().PositionPane()->text(), QStringLiteral("X=1.50 Y=-2.00"));
}

TEST(Frame, SplashShowsThenHidesThenTheFrameIsActivated)
{
    AppFolders folders;
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // The picture has to be in the program folder before the application starts, since the splash
    // is already up when the start returns.
    ASSERT_TRUE(picture.save(QString::fromStdString(folders.program.File("splash.bmp")), "BMP"));
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CMainFrame& frame = run.Frame();
    ASSERT_NE(frame.Splash(), nullptr);
    EXPECT_TRUE(frame.Splash()->isVisible());
    EXPECT_EQ(frame.SplashTimer().interval(), 600);
    EXPECT_TRUE(frame.SplashTimer().isActive());
    // The splash counts as gone whether it was deleted or only hidden, hence the null test before
    // isVisible().
    ASSERT_TRUE(WaitFor([&] { return frame.Splash() == nullptr || !frame.Splash()->isVisible(); }, 5000));
    // The timer has a second stage: it is still running once the picture has gone, and stops only
    // later.
    EXPECT_TRUE(frame.SplashTimer().isActive());
    ASSERT_TRUE(WaitFor([&] { return !frame.SplashTimer().isActive(); }, 5000));
}

TEST(Frame, NoSplashWithoutThePictureOrWithAJobList)
{
    {
        // The inner scope ends the first application and removes its folders before the second one
        // is started.
        AppFolders folders;
        AppRun run(folders);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.Frame().Splash(), nullptr);
        EXPECT_FALSE(run.Frame().SplashTimer().isActive());
    }
    AppFolders folders;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folders.program.File("splash.bmp")), "BMP"));
    // The picture is present this time, so only the job list on the command line can keep the
    // splash away. This test creates no such list file; the argument alone is enough.
    AppRun run(folders, {QStringLiteral("Jobs/A.KPX")});
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.app->StartedWithJobList());
    EXPECT_EQ(run.Frame().Splash(), nullptr);
}

TEST(Frame, ClosingAModifiedDrawingAsksFirst)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    run.Framework().Document().SetModifiedFlag(true);
    // The answer is queued first because the prompt appears inside trigger(). Cancel must leave
    // the window open, and Discard below lets it close.
    run.messages.QueueAnswer(QMessageBox::Cancel);
    run.Frame().Commands().Action(cmd::kExit)->trigger();
    EXPECT_TRUE(run.Frame().isVisible());
    ASSERT_EQ(run.messages.Requests().size(), 1u);
    EXPECT_TRUE(run.messages.Requests()[0].text.startsWith(QStringLiteral("Save the changes")));
    run.messages.QueueAnswer(QMessageBox::Discard);
    EXPECT_TRUE(run.Frame().close());
    EXPECT_FALSE(run.Frame().isVisible());
}

TEST(Frame, CommandUpdatesAreCoalesced)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CommandActions& commands = run.Frame().Commands();
    int runs = 0;
    // The new update function counts its own runs and reports enabled only for the first: with
    // runs at 1 the test 1 < 2 holds, with runs at 2 it fails. The action's state therefore shows
    // which run was applied last.
    commands.Bind(cmd::kImport, [] {}, [&runs] {
        ++runs;
        return CommandState{runs < 2, false};
    });
    // Updates still pending from the start and from Bind run out here, so the count can restart
    // from zero.
    WaitFor([] { return false; }, 50);
    runs = 0;
    for (int i = 0; i < 5; ++i)
        commands.ScheduleUpdate();
    run.Frame().Redraw();
    // Neither the five requests nor the redraw may run an update on the spot; the requests are
    // only noted.
    EXPECT_EQ(runs, 0);
    WaitFor([] { return false; }, 50);
    // The five requests end in a single run once events are processed.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(commands.Action(cmd::kImport)->isEnabled());
    // A direct call does not wait for the event loop. It is the second run, so the command turns
    // disabled.
    run.Frame().UpdateCommandUi();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(commands.Action(cmd::kImport)->isEnabled());
}

TEST(Frame, AboutBoxShowsNameVersionAndCopyright)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CAboutDlg about(folders.ProgramFolder(), &run.Frame());
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.NameLabel()->text(), QStringLiteral("Quillmark(V33R10)"));
    auto* copyright = about.findChild<QLabel*>(QStringLiteral("ctl1018"));
    ASSERT_NE(copyright, nullptr);
    EXPECT_EQ(copyright->text(), QStringLiteral("Copyright (C) Quillmark"));
    // Without a name findChild returns the first button it meets, and the text check below
    // confirms that it is the OK button.
    auto* ok = about.findChild<QAbstractButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    ok->click();
    EXPECT_FALSE(about.isVisible());
}

// MachineOptions opens the machine options; a new width saved there refits
// the table, and syscfg.ini is written in the configuration folder.
TEST(Frame, MachineOptionsSaveIntoTheConfigurationFolderAndRefitTheTable)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    bool shown = false;
    // The trigger below does not return while the modal dialog is open. This timer is therefore
    // queued beforehand, so that it fires inside the dialog's own event loop and can operate it.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("dlg170"))
            return;
        shown = true;
        QWidget* page = dialog->findChild<QWidget*>(QStringLiteral("page173"));
        page->findChild<QLineEdit*>(QStringLiteral("id1100"))->setText(QStringLiteral("1300"));
        // The click on id1106 saves the new width. Rejecting the dialog afterwards only closes it,
        // so the saved value stays and the trigger can return.
        dialog->findChild<QAbstractButton*>(QStringLiteral("id1106"))->click();
        dialog->reject();
    });
    run.Frame().Commands().Action(32773)->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(g_SysConfig.WorkBench.RangeX, 1300);
    // The saved width must reach the view's geometry as well as the global settings, without a
    // restart.
    EXPECT_EQ(run.Frame().View().Geometry().tableWidth, 1300);
    std::string text;
    ASSERT_EQ(qm::ReadFileBytes(folders.program.File("syscfg.ini"), text), qm::ReadStatus::Ok);
    EXPECT_NE(text.find("RangeX=1300"), std::string::npos);
}

} // namespace
