/*
 * Saves a picture of the main window and of the about box in each of the three languages. The
 * pictures are not compared with anything; the test checks only that they were written and that
 * the main one is not tiny.
 */
#include "app_fixture.h"

#include "frame/about_dlg.h"
#include "frame/command_ids.h"
#include "qtkit/screenshot.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QToolBar>

namespace {

using uitest::AppFolders;
using uitest::AppRun;
using uitest::WaitFor;

TEST(Screenshots, MainWindowInEachLanguage)
{
    const std::pair<int, const char*> languages[] = {{1, "chinese"}, {2, "english"}, {3, "other"}};
    for (const auto& [language, name] : languages) {
        SCOPED_TRACE(name);
        AppFolders folders(language);
        AppRun run(folders);
        ASSERT_TRUE(run.started);
        CMainFrame& frame = run.Frame();
        // A maximized window would not take the size requested next, so it is made normal first.
        frame.showNormal();
        frame.resize(1280, 800);
        // The result is ignored on purpose: if the size is not reached within two seconds, the
        // picture is taken anyway.
        WaitFor([&] { return frame.size() == QSize(1280, 800); }, 2000);
        // A fixed pause lets the resized window finish its layout and painting.
        WaitFor([] { return false; }, 200);
        for (int id : {cmd::kSystemBar, cmd::kOutputBar, cmd::kEditBar, cmd::kAlignBar, cmd::kLayersBar})
            EXPECT_TRUE(frame.Toolbar(id)->isVisible()) << id;
        // The language and the platform name are part of the file name, as in
        // main_window_english_offscreen, so one run does not overwrite the pictures of another
        // platform.
        const QString path = qm::ui::SaveScreenshot(
            frame, QStringLiteral("main_window_%1_%2").arg(QString::fromLatin1(name), QGuiApplication::platformName()));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_GT(QFileInfo(path).size(), 1000);
        std::printf("screenshot: %s\n", path.toLocal8Bit().constData());

        CAboutDlg about(folders.ProgramFolder(), &frame);
        about.show();
        WaitFor([] { return false; }, 100);
        EXPECT_FALSE(qm::ui::SaveScreenshot(about, QStringLiteral("about_%1_%2").arg(QString::fromLatin1(name),
                                                                                     QGuiApplication::platformName()))
                         .isEmpty());
    }
}

} // namespace
