/*
 * Checks how typed text becomes an install folder and which folders an install must refuse. The
 * first tests call the text helpers directly; the refusal test runs the whole sequence and
 * compares snapshots of the disk before and after.
 */
#include "setup/install_folder.h"
#include "setup/install_sequence.h"
#include "setup/setup_texts.h"

#include "setup_test/setup_fixture.h"

#include <gtest/gtest.h>

namespace qm::setup {
namespace {

namespace fs = std::filesystem;
using test::SetupFixture;

TEST(InstallFolder, TypedTextBecomesOneAbsoluteFolder)
{
    // Outer blanks go, exactly one closing slash is ensured and a leading "~" stands for the home
    // folder: "~/x" becomes "/home/u/x/". Relative text, blanks alone, a line break inside and
    // "~x" give an empty result.
    struct Case {
        const char* text;
        const char* folder;
    } cases[] = {
        {"/opt/x", "/opt/x/"},       {"/opt/x/", "/opt/x/"},   {"  /opt/x \t", "/opt/x/"},
        {"~/x", "/home/u/x/"},       {"~", "/home/u/"},        {"x/y", ""},
        {"", ""},                    {"   ", ""},              {"/opt/a\nb", ""},
        {"~x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeInstallFolder(c.text, "/home/u"), c.folder) << c.text;
}

TEST(InstallFolder, VersionNameIsAFolderOnlyAsOnePlainComponent)
{
    EXPECT_EQ(FolderComponent("Acme"), "Acme");
    EXPECT_EQ(FolderComponent("中文 x"), "中文 x");
    // Each of these would climb out of the base folder, add a level or put a control character
    // into the name, and so yields nothing.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\tb"})
        EXPECT_EQ(FolderComponent(bad), "") << bad;
}

TEST(InstallFolder, DefaultBaseFollowsTheUser)
{
    SetupFixture f;
    EXPECT_EQ(DefaultBaseFolder(f.env), f.env.dataHome + "/");
    // The effective user id alone moves the base from the user's data folder to opt below the
    // fixture's system folder.
    f.env.euid = 0;
    EXPECT_EQ(DefaultBaseFolder(f.env), f.system.string() + "/opt/");
}

// Each refusal stops the sequence before anything on disk changes.
TEST(InstallFolder, RefusalsChangeNothing)
{
    SetupFixture f;
    fs::create_directories(f.home / "stuff");
    // One file of the user's makes "stuff" a folder that must not be taken over.
    test::WriteFile(f.home / "stuff/mine.txt", "user data");
    fs::create_directories(f.home / "empty");
    // A link to the home folder must be refused like the home folder itself.
    fs::create_symlink(f.home, f.home / "../homelink");
    fs::create_directories(f.setup / "_Bin_/inner");
    test::WriteFile(f.home / "afile", "x");
    const std::string cases[] = {
        "relative/path",
        "/",
        f.home.string(),
        f.env.dataHome,
        f.env.configHome + "/",
        f.env.desktopFolder,
        f.SetupFolder(),
        f.setup.string() + "/_Bin_",
        f.setup.string() + "/_Bin_/inner",
        f.setup.parent_path().string(),
        (f.home / "../homelink").string(),
        (f.home / "stuff").string(),
        (f.home / "afile").string(),
        (f.home / "no/such/parent").string(),
    };
    // Taken after the preparations, so any difference comes from RunInstall.
    const auto before = f.Snapshot();
    for (const std::string& folder : cases) {
        SetupChoices choices{f.SetupFolder(), folder, LanguageChoice::English, VersionChoice::Plain, "Acme"};
        const StepReport report = RunInstall(choices, f.env);
        EXPECT_TRUE(report.Stopped()) << folder;
        // Stops the test here if the count is wrong, since the next line reads the first step.
        ASSERT_EQ(report.Steps().size(), 1u) << folder << report.FinalText();
        EXPECT_EQ(report.Steps()[0].step, kStepFolder);
        EXPECT_NE(report.FinalText().find(kInstallStopped), std::string::npos);
        EXPECT_EQ(f.Snapshot(), before) << folder;
    }
    // None of the refused installs got as far as starting a program.
    EXPECT_TRUE(f.runner.log.empty());
    // An empty folder is taken.
    SetupChoices choices{f.SetupFolder(), (f.home / "empty").string(), LanguageChoice::English,
                         VersionChoice::Plain, "Acme"};
    EXPECT_FALSE(RunInstall(choices, f.env).Stopped());
}

} // namespace
} // namespace qm::setup
