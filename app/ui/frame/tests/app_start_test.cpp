/*
 * Starts and stops the whole program inside the test process and checks what it leaves on disk:
 * settings, layer file and registry file. Each test prepares its folders first, because AppRun
 * reads them in its constructor, and checks the saved files after the run has stopped.
 */
#include "app_fixture.h"

#include "config/config_files.h"
#include "services/message_sink.h"

#include <QWidget>

namespace {

using qm::test::ReadAll;
using qm::test::WriteAll;
using uitest::AppFolders;
using uitest::AppRun;

// Stands in for the control panel, which saves its values when destroyed.
class StandInPanel : public QWidget {
public:
    using QWidget::QWidget;
    // 77 serves as a marker: it reaches softcfg.ini only if the settings are written after the
    // panel is gone.
    ~StandInPanel() override { g_SoftConfig.TestPower = 77.0f; }
};

TEST(AppStart, StartsTitledAndWritesTheSettingsAtExit)
{
    AppFolders folders;
    const std::string sys = ReadAll(folders.program.File("syscfg.ini"));
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.Frame().isVisible());
    EXPECT_EQ(run.Frame().windowTitle(), QStringLiteral("Untitled - Quillmark Laser Work"));
    // The host owns the panel, so Stop destroys it along with the frame, before ExitInstance runs.
    new StandInPanel(run.Frame().ControlPanelHost());
    // Stopping by hand gives access to the exit code; the destructor's second Stop then finds no
    // app and does nothing.
    EXPECT_EQ(run.Stop(), 0);

    EXPECT_EQ(ReadAll(folders.program.File("syscfg.ini")), sys);
    EXPECT_NE(ReadAll(folders.program.File("softcfg.ini")).find("TestPower=77"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(folders.program.File("Layers.cfg")), kLayerFileSize);
    EXPECT_TRUE(run.messages.Requests().empty());
    // apppath was missing: apppath, then language.
    EXPECT_EQ(ReadAll(folders.registry.File("registry.ini")),
              "[HKEY_LOCAL_MACHINE\\software\\Brantor\\kpx]\r\napppath=" + folders.ProgramFolder() +
                  "Quillmark\r\nlanguage=2\r\n");
}

TEST(AppStart, ModelMessagesGoThroughTheMessageSeam)
{
    AppFolders folders;
    {
        AppRun run(folders);
        ASSERT_TRUE(run.started);
        ShowFixedMessage("The path is open.", "Check");
        ASSERT_EQ(run.messages.Requests().size(), 1u);
        EXPECT_EQ(run.messages.Requests()[0].text, QStringLiteral("The path is open."));
        EXPECT_EQ(run.messages.Requests()[0].caption, QStringLiteral("Check"));
    }
    // The inner block has ended the run by now, so this shows that shutdown took the sink out
    // again.
    EXPECT_EQ(GetMessageSink(), nullptr);
}

// The entry is spelt AppPath and the lines end in a bare newline. An unchanged file therefore
// shows that the name is matched without regard to case and that nothing, not even a language
// line, is added.
TEST(AppStart, RegistryStaysAsItWasWhenApppathIsThere)
{
    AppFolders folders;
    const std::string registry = "[HKEY_LOCAL_MACHINE\\software\\Brantor\\kpx]\nAppPath=/opt/old/Quillmark\n";
    WriteAll(folders.registry.File("registry.ini"), registry);
    {
        AppRun run(folders);
        ASSERT_TRUE(run.started);
    }
    EXPECT_EQ(ReadAll(folders.registry.File("registry.ini")), registry);
}

TEST(AppStart, DamagedConfigFilesStillStart)
{
    AppFolders folders;
    WriteAll(folders.program.File("softcfg.ini"), "[SoftInfo]\r\nEngraveStepLen=0\r\nTestPower=nan\r\nLaserHeadPos=99\r\n");
    // One byte short of the full size; the exit must write the file back at its proper length.
    WriteAll(folders.program.File("Layers.cfg"), std::string(kLayerFileSize - 1, '\x7f'));
    WriteAll(folders.program.File("lang_english.ini"), std::string("\x01\xff[Menu\n=\n\x80\x81", 12));
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    // The out-of-range 99 falls back to 0, and the zero step length below must come out positive.
    EXPECT_EQ(g_ProjectParams.LaserHeadPos, 0);
    EXPECT_GT(g_SoftConfig.EngraveStepLen, 0.0f);
    run.Stop();
    EXPECT_EQ(ReadAll(folders.program.File("softcfg.ini")).find("nan"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(folders.program.File("Layers.cfg")), kLayerFileSize);
}

TEST(AppStart, AnUnreadableSettingsFileIsLeftInPlace)
{
    AppFolders folders;
    // A folder under the file's name can be neither read nor written as a file, so both loading
    // and saving fail, yet the program must start and leave the folder alone.
    std::filesystem::create_directory(folders.program.File("softcfg.ini"));
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    run.Stop();
    EXPECT_TRUE(std::filesystem::is_directory(folders.program.File("softcfg.ini")));
}

} // namespace
