/*
 * Runs complete installs in a throwaway home and system folder and checks what they leave behind:
 * the file tree, registry rows, desktop files, device rule and step report. The fixture's runner
 * logs commands, so a test can also assert which programs were asked for. User and root installs,
 * reinstalls, a failed copy and a source without programs each have their own test. The last test
 * lets real desktop tools read the result and is skipped where they are absent.
 */
#include "setup/desktop_files.h"
#include "setup/device_access.h"
#include "setup/install_folder.h"
#include "setup/install_sequence.h"
#include "setup/install_tree.h"
#include "setup/setup_texts.h"

#include "setup_test/setup_fixture.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace qm::setup {
namespace {

using qm::test::ReadAll;
namespace fs = std::filesystem;
using test::SetupFixture;

// The output of a shell command run in the fixture's home and folders.
std::string Shell(const SetupFixture& f, const std::string& command, int* status = nullptr)
{
    // The variables point the desktop tools at the fixture instead of the real user's files, and
    // stderr joins the output so that a failed check can show it.
    const std::string full = "env HOME='" + f.home.string() + "' XDG_DATA_HOME='" + f.env.dataHome +
                             "' XDG_CONFIG_HOME='" + f.env.configHome + "' XDG_DATA_DIRS=/usr/share " +
                             "XDG_RUNTIME_DIR='" + f.Root() + "/run' " + command + " 2>&1";
    fs::create_directories(f.Root() + "/run");
    // The runtime folder is open to its owner alone, as the XDG rules ask.
    fs::permissions(f.Root() + "/run", fs::perms::owner_all);
    std::string out;
    FILE* pipe = ::popen(full.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 512> buffer{};
    // A line longer than the buffer arrives in several pieces, which the appending joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    // This is the wait status, not the bare exit code; 0 still means a normal exit with code 0.
    const int rc = ::pclose(pipe);
    if (status != nullptr)
        *status = rc;
    return out;
}

bool Have(const char* program)
{
    // Searches the real PATH with the production runner, not the fixture's.
    return ProcessRunner().Exists(program);
}

std::string Quoted(const std::string& text) { return QuoteForShell(text); }

// Fixes the plain version and the name "Acme", so tests differ only in folder and language.
SetupChoices Choices(const SetupFixture& f, const std::string& folder,
                     LanguageChoice language = LanguageChoice::English)
{
    return {f.SetupFolder(), folder, language, VersionChoice::Plain, "Acme"};
}

TEST(Install, UserInstallLaysOutTheTreeAndRunsNothingPrivileged)
{
    SetupFixture f;
    const std::string folder = f.env.dataHome + "/Acme/";
    // Gives the install an existing list with a comment, a foreign default and a foreign section,
    // which must survive the merge.
    test::WriteFile(f.home / ".config/mimeapps.list",
                    "# mine\n[Default Applications]\ntext/plain=editor.desktop\n\n[Other]\nx=y\n");
    // Proves that the callback passed to RunInstall is called.
    bool rescanned = false;
    const StepReport report = RunInstall(Choices(f, folder), f.env, [&] { rescanned = true; });
    EXPECT_TRUE(report.Succeeded()) << report.FinalText();
    EXPECT_TRUE(rescanned);
    for (const char* name : {"Quillmark", "Brevan", "Wexmoor", "syscfg.ini", "lang_english.ini", "GMS/laser.gms",
                             "udev/60-test-controller.rules", kManifestName})
        EXPECT_TRUE(fs::exists(folder + name)) << name;
    // The link must arrive as a link, not as a copy of its target.
    EXPECT_TRUE(fs::is_symlink(folder + "quillmark-link"));
    EXPECT_EQ(fs::status(folder + "Quillmark").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    const auto manifest = ReadManifest(folder);
    ASSERT_TRUE(manifest);
    // The manifest names files relative to the install folder and marks folders with a closing
    // slash.
    EXPECT_NE(std::find(manifest->begin(), manifest->end(), "GMS/laser.gms"), manifest->end());
    EXPECT_NE(std::find(manifest->begin(), manifest->end(), "GMS/"), manifest->end());

    // The three rows, and the language written only in its own line.
    Registry registry(f.env.configHome + "/quillmark/");
    EXPECT_EQ(registry.GetString(kUserRoot, "software\\Brantor\\kpx", "apppath"), folder + "Quillmark");
    EXPECT_EQ(registry.GetString(kUserRoot, "software\\Brantor\\kpx\\apppath", "@"), folder + "Quillmark");
    EXPECT_EQ(registry.GetString(kUserRoot, "software\\Brantor\\kpx", "language"), "1");
    // The expected file is the shipped text with ten characters exchanged, so any other change to
    // syscfg.ini fails the comparison.
    std::string expected = test::kShippedSysConfig;
    expected.replace(expected.find("Language=0"), 10, "Language=1");
    EXPECT_EQ(ReadAll(folder + "syscfg.ini"), expected);

    // The other lines of mimeapps.list stay; ours are added.
    const std::string list = ReadAll(f.env.configHome + "/mimeapps.list");
    // rfind with position 0 tests for a prefix: the old lines must still open the file, in their
    // order, with the new default behind them.
    EXPECT_EQ(list.rfind("# mine\n[Default Applications]\ntext/plain=editor.desktop\n", 0), 0u) << list;
    EXPECT_NE(list.find("application/x-brantor-xj=brantor-Quillmark.desktop\n"), std::string::npos);
    EXPECT_NE(list.find("[Other]\nx=y\n"), std::string::npos);
    EXPECT_NE(list.find("[Added Associations]\napplication/x-brantor-xj=brantor-Quillmark.desktop;\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(f.env.dataHome + "/icons/hicolor/32x32/mimetypes/application-x-brantor-xj.png"));
    // The content shows that the 16 pixel icon was taken from the source of that size.
    EXPECT_EQ(ReadAll(f.env.dataHome + "/icons/hicolor/16x16/apps/brantor-Quillmark.png"), "png16");
    EXPECT_NE(ReadAll(f.env.dataHome + "/applications/brantor-Quillmark.desktop").find("\nIcon=brantor-Quillmark\n"),
              std::string::npos);

    // No privileged command; the report tells the user what to run.
    for (const auto& argv : f.runner.log) {
        for (const char* forbidden : {"udevadm", "pkexec", "sudo", "install"})
            EXPECT_NE(argv.front(), forbidden);
    }
    EXPECT_FALSE(fs::exists(f.system / "etc"));
    const StepResult* driver = report.Find(kStepDriver);
    // Ends the test on a missing step, since the following lines use the pointer.
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->status, StepStatus::Notice);
    // The command must be ready to paste, with both paths complete and in single quotes.
    EXPECT_NE(driver->detail.find("sudo install -m 0644 '" + folder + "udev/60-test-controller.rules' '" +
                                  f.system.string() + "/etc/udev/rules.d/60-test-controller.rules'"),
              std::string::npos);
    // The rule's own text is quoted too, so the user can read it before installing it.
    EXPECT_NE(driver->detail.find("60-test-controller.rules:\nSUBSYSTEM==\"tty\", ENV{ID_MAKER_TOOL}=\"1\"\n"),
              std::string::npos);
    EXPECT_NE(driver->detail.find("sudo udevadm control --reload-rules"), std::string::npos);
    EXPECT_NE(driver->detail.find("usermod -aG dialout"), std::string::npos);
    // The driver notice follows the headline, so only the start is compared; the root install has
    // no notices and compares the whole text.
    EXPECT_EQ(report.FinalText().rfind(kFinish, 0), 0u);
    EXPECT_TRUE(f.runner.Ran("update-mime-database"));
}

TEST(Install, ChineseWritesLanguageZeroOnlyWhenTheShippedValueDiffers)
{
    SetupFixture f;
    const std::string folder = f.env.dataHome + "/Acme/";
    EXPECT_TRUE(RunInstall(Choices(f, folder, LanguageChoice::Chinese), f.env).Succeeded());
    // The shipped file already says Language=0, so it must come through byte for byte, while the
    // registry row is written all the same.
    EXPECT_EQ(ReadAll(folder + "syscfg.ini"), test::kShippedSysConfig);
    EXPECT_EQ(Registry(f.env.configHome + "/quillmark/").GetString(kUserRoot, "software\\Brantor\\kpx", "language"),
              "0");
    // A build shipped in English is switched to Chinese.
    std::string english = test::kShippedSysConfig;
    english.replace(english.find("Language=0"), 10, "Language=1");
    // Changes the source, not the installed copy; the next install must turn the 1 back into 0.
    test::WriteFile(f.setup / "_Bin_/syscfg.ini", english);
    EXPECT_TRUE(RunInstall(Choices(f, folder, LanguageChoice::Chinese), f.env).Succeeded());
    EXPECT_EQ(ReadAll(folder + "syscfg.ini"), test::kShippedSysConfig);
}

TEST(Install, RootInstallPutsTheRuleInPlaceAndRescans)
{
    SetupFixture f;
    f.env.euid = 0;
    const std::string folder = DefaultBaseFolder(f.env) + "Acme";
    // The parent of the install folder has to exist, as the refusal test for a missing parent
    // shows.
    fs::create_directories(DefaultBaseFolder(f.env));
    const StepReport report = RunInstall(Choices(f, folder), f.env);
    EXPECT_TRUE(report.Succeeded()) << report.FinalText();
    // Equal to the bare headline: as root the driver step succeeds and leaves no notice.
    EXPECT_EQ(report.FinalText(), kFinish);
    EXPECT_TRUE(fs::exists(f.system / "opt/Acme/Quillmark"));
    const fs::path rule = f.system / "etc/udev/rules.d/60-test-controller.rules";
    ASSERT_TRUE(fs::exists(rule));
    EXPECT_EQ(fs::status(rule).permissions(), fs::perms(0644));
    // A root install registers the program for all users, below usr/local/share instead of the
    // home folder.
    EXPECT_TRUE(fs::exists(f.system / "usr/local/share/applications/brantor-Quillmark.desktop"));
    EXPECT_TRUE(fs::exists(f.system / "usr/local/share/mime/packages/brantor-xj.xml"));
    const std::vector<std::vector<std::string>> udevadm = {
        {"udevadm", "control", "--reload-rules"},
        {"udevadm", "trigger", "--subsystem-match=tty", "--subsystem-match=usb", "--action=change"}};
    // Other tools are logged as well, so only udevadm calls are collected. Their order matters:
    // rules must be reloaded before the trigger applies them to devices already present.
    std::vector<std::vector<std::string>> seen;
    for (const auto& argv : f.runner.log) {
        if (argv.front() == "udevadm")
            seen.push_back(argv);
    }
    EXPECT_EQ(seen, udevadm);
}

TEST(Install, ReinstallKeepsBackupsAndUserFilesAndDropsWhatIsNoLongerShipped)
{
    SetupFixture f;
    const std::string folder = f.env.dataHome + "/Acme/";
    ASSERT_TRUE(RunInstall(Choices(f, folder), f.env).Succeeded());
    // Two edited settings files should end up in the backup; the project and the macro belong to
    // the user and should stay where they are.
    test::WriteFile(folder + "syscfg.ini", "[BaseInfo]\nCalibrated=1\n");
    test::WriteFile(folder + "softcfg.ini", "[Soft]\nmine=1\n");
    test::WriteFile(folder + "drawing.xj", "user project");
    test::WriteFile(folder + "GMS/own.gms", "user macro");
    // The first install put this program in place; without it in the source, the reinstall must
    // remove it.
    fs::remove(f.setup / "_Bin_/Wexmoor");

    const StepReport second = RunInstall(Choices(f, folder), f.env);
    EXPECT_TRUE(second.Succeeded()) << second.FinalText();
    EXPECT_EQ(ReadAll(folder + "drawing.xj"), "user project");
    EXPECT_EQ(ReadAll(folder + "GMS/own.gms"), "user macro");
    EXPECT_FALSE(fs::exists(folder + "Wexmoor"));
    std::vector<fs::path> backups;
    for (const auto& e : fs::directory_iterator(folder + "backup"))
        backups.push_back(e.path());
    // One reinstall makes one backup folder holding both settings files. The assertion guards the
    // access to the first entry.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadAll((backups[0] / "syscfg.ini").string()), "[BaseInfo]\nCalibrated=1\n");
    EXPECT_EQ(ReadAll((backups[0] / "softcfg.ini").string()), "[Soft]\nmine=1\n");
    EXPECT_NE(second.Find(kStepCopy)->detail.find("backed up"), std::string::npos);
    // The sibling folders are gone.
    for (const auto& e : fs::directory_iterator(f.env.dataHome))
        EXPECT_EQ(e.path().filename().string().find(".Acme."), std::string::npos) << e.path();

    // A third install keeps the earlier backup beside its own.
    const auto firstBackup = backups[0];
    // Backups get separate folders, so a later install must not overwrite or clear an earlier one.
    ASSERT_TRUE(RunInstall(Choices(f, folder), f.env).Succeeded());
    EXPECT_TRUE(fs::exists(firstBackup / "syscfg.ini"));
}

TEST(Install, CopyFailureLeavesThePreviousInstallWhole)
{
    SetupFixture f;
    const std::string folder = f.env.dataHome + "/Acme/";
    ASSERT_TRUE(RunInstall(Choices(f, folder), f.env).Succeeded());
    // The source now differs from the installed copy, so a partly finished copy would show up in
    // the snapshot.
    test::WriteFile(f.setup / "_Bin_/lang_english.ini", "[Main]\nA=changed\n");
    const auto before = f.Snapshot();
    // Lets each file through except one, which makes the copy fail partway.
    f.env.allowCopy = [](const std::string& rel) { return rel != "lang_english.ini"; };
    // Drops the commands of the first install; the check at the end concerns the failed one only.
    f.runner.log.clear();
    const StepReport report = RunInstall(Choices(f, folder), f.env);
    EXPECT_TRUE(report.Stopped());
    const StepResult* copy = report.Find(kStepCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->status, StepStatus::Failed);
    EXPECT_NE(copy->detail.find("lang_english.ini"), std::string::npos);
    EXPECT_NE(report.FinalText().find(kStepCopy), std::string::npos);
    EXPECT_NE(report.FinalText(), kFinish);
    // The snapshot covers leftovers as well as lost files: the failed install must add nothing
    // either.
    EXPECT_EQ(f.Snapshot(), before);
    EXPECT_TRUE(f.runner.log.empty());
}

TEST(Install, WithoutAProgramTheDesktopStepsAreLeftOut)
{
    SetupFixture f;
    // Removes the programs and the link, so that no executable is left for FindProgram to choose.
    for (const char* name : {"Quillmark", "Brevan", "Wexmoor", "quillmark-link"})
        fs::remove(f.setup / "_Bin_" / name);
    const std::string folder = f.env.dataHome + "/Acme/";
    const StepReport report = RunInstall(Choices(f, folder), f.env);
    EXPECT_TRUE(report.Stopped());
    // The report ends with the program step, which shows that the sequence went no further; the
    // desktop entry and the registry rows must be absent.
    EXPECT_EQ(report.Steps().back().step, kStepProgram);
    EXPECT_NE(report.FinalText().find("left out"), std::string::npos);
    EXPECT_FALSE(fs::exists(f.env.dataHome + "/applications"));
    EXPECT_FALSE(fs::exists(f.RegistryFile()));
}

TEST(Install, LongPathsAreKeptWhole)
{
    SetupFixture f;
    std::string folder = f.env.dataHome;
    // Six components of 60 characters with their slashes add 366 to the path, while each name
    // stays within common file name limits. They are created here because the parent folder must
    // exist.
    for (int i = 0; i < 6; ++i) {
        folder += "/" + std::string(60, static_cast<char>('a' + i));
        fs::create_directories(folder);
    }
    folder += "/Acme/";
    ASSERT_GT(folder.size(), 360u);
    ASSERT_TRUE(RunInstall(Choices(f, folder), f.env).Succeeded());
    // Reads the path back from the registry, where a fixed-size buffer would have cut it short.
    EXPECT_EQ(Registry(f.env.configHome + "/quillmark/").GetString(kUserRoot, "software\\Brantor\\kpx", "apppath"),
              folder + "Quillmark");
}

TEST(Install, ProgramIsTheMainProgramElseTheFirstExecutableByName)
{
    SetupFixture f;
    const fs::path bin = f.setup / "_Bin_";
    EXPECT_EQ(FindProgram(bin.string() + "/", "Quillmark").name, "Quillmark");
    // No file is called "Absent", so the sorted search decides and Brevan comes first.
    EXPECT_EQ(FindProgram(bin.string() + "/", "Absent").name, "Brevan");
    // Without its execute bits Brevan no longer qualifies, and the search moves on to Quillmark.
    fs::permissions(bin / "Brevan", fs::perms(0644));
    EXPECT_EQ(FindProgram(bin.string() + "/", "Absent").name, "Quillmark");
    // GMS holds no executable, so the folder's own name comes back, marked as not executable.
    const ProgramFile none = FindProgram((bin / "GMS").string() + "/", "Quillmark");
    EXPECT_EQ(none.name, "GMS");
    EXPECT_FALSE(none.executable);
}

TEST(Install, VersionNameIsTakenOnlyFromTheExactKey)
{
    SetupFixture f;
    const std::string ini = f.Root() + "/v.ini";
    // The fourth case shows both rules at once: the exact key "Version" must be present, yet the
    // value comes from the first line that matches without regard to case, hence "a". An empty
    // value still counts as found.
    struct Case {
        const char* text;
        int result;
        const char* name;
    } cases[] = {
        {"[BaseInfo]\nVersion=Acme\n", 1, "Acme"},
        {"[BaseInfo]\nversion=Acme\n", 0, "Quillmark"},
        {"[BaseInfo]\nVersion=\n", 1, ""},
        {"[BaseInfo]\nversion=a\nVersion=b\n", 1, "a"},
        {"[Other]\nVersion=x\n", 0, "Quillmark"},
    };
    for (const Case& c : cases) {
        test::WriteFile(ini, c.text);
        // Set anew for each case, because a miss must leave the caller's name as it was.
        std::string name = "Quillmark";
        EXPECT_EQ(GetVersionName(ini, name), c.result) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }
    std::string name = "Quillmark";
    EXPECT_EQ(GetVersionName(f.Root() + "/missing.ini", name), 0);
}

// The desktop's own tools read what Setup wrote: the entry validates, GLib
// starts the program with the exact path, and the type maps to the entry.
TEST(Install, DesktopToolsAgreeWithTheInstall)
{
    if (!Have("gio") || !Have("update-mime-database"))
        GTEST_SKIP() << "gio or update-mime-database is not installed";
    SetupFixture f;
    // gio depends on the databases these two tools build, so logging the calls would not be enough
    // here.
    f.runner.runReally = {"update-mime-database", "update-desktop-database"};
    // Space, percent, dollar, quote and non-ASCII characters each need care in the Exec line, so
    // the path exercises the escaping end to end.
    const std::string odd = "a b%c$d\"e 中文";
    const std::string folder = f.env.dataHome + "/" + odd + "/";
    const StepReport report = RunInstall(Choices(f, folder), f.env);
    ASSERT_TRUE(report.Succeeded()) << report.FinalText();
    const std::string entry = f.env.dataHome + "/applications/brantor-Quillmark.desktop";

    // An extra check where the validator exists; the test goes on without it.
    if (Have("desktop-file-validate")) {
        int status = 0;
        const std::string out = Shell(f, "desktop-file-validate " + Quoted(entry), &status);
        EXPECT_EQ(status, 0) << out;
    }
    const std::string file = f.Root() + "/" + odd + ".xj";
    test::WriteFile(file, "project");
    const std::string argvOut = f.Root() + "/argv.txt";
    // The variable tells the installed test program where to write the arguments it receives.
    Shell(f, "env QM_ARGV_OUT=" + Quoted(argvOut) + " gio launch " + Quoted(entry) + " " + Quoted(file));
    // gio may return before the started program has written its file, so the test polls up to 100
    // times at 50 ms, five seconds in all.
    for (int i = 0; i < 100 && !fs::exists(argvOut); ++i)
        ::usleep(50 * 1000);
    // Exactly one argument must arrive: the file name contains spaces and must not be split.
    EXPECT_EQ(ReadAll(argvOut), "1\n" + file + "\n");

    EXPECT_NE(Shell(f, "gio mime application/x-brantor-xj").find("brantor-Quillmark.desktop"), std::string::npos);
    // This test does not create x.xj, so the probe is given nothing but a name with the registered
    // ending.
    EXPECT_EQ(Shell(f, std::string(QM_MIME_PROBE) + " " + Quoted(f.Root() + "/x.xj")), "application/x-brantor-xj\n");
}

} // namespace
} // namespace qm::setup
