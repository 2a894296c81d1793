/*
 * Tests start-up and shut-down against real files in temporary folders: where the configuration
 * lives, what is loaded, and what is written at exit. Cases that depend on file permissions run in
 * a forked child without root rights, since root passes permission checks; the child reports by
 * exit code and the parent then inspects the files. The settings are process-wide globals, so
 * tests that load them reset them first.
 */
#include "startup/startup_config.h"

#include "config/config_files.h"
#include "language/language_table.h"
#include "settings/settings_globals.h"

#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qm::test::ReadAll;
using qm::test::TempFolder;
using qm::test::WriteAll;

// Used as both user and group id when the child drops its root rights.
constexpr uid_t kNobody = 65534;

// Puts the records back to their defaults, so that values seen after a load come from the files
// and not from an earlier test.
void ResetSettings()
{
    g_SysConfig = SysConfig{};
    g_SoftConfig = SoftConfig{};
    g_ProjectParams = ProjectParams{};
}

// Runs body in a child process that, when started as root, drops to an
// unprivileged user first. The child's exit code is the result (0 = fine).
int RunUnprivileged(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. The child leaves with _exit, so it runs neither the test program's exit handlers nor
        // the parent's destructors, which would act on the folders still in use. Code 90 means the
        // drop failed and the tests skip on it.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    // 91 covers a failed fork or wait and a child ended by a signal, so a crash in body cannot
    // pass for a result.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return 91;
    return WEXITSTATUS(status);
}

// A temporary folder the unprivileged child may use.
void OpenToEveryone(const fs::path& folder) { fs::permissions(folder, fs::perms::all); }

TEST(StartupConfig, ReadOnlyProgramFolderSeedsTheUserFolder)
{
    TempFolder program;
    TempFolder home;
    OpenToEveryone(home.Path());
    const std::string sys = "[BaseInfo]\r\nLanguage=1\r\n"; // stored 1 = English (2)
    const std::string soft = "[SoftInfo]\r\nTestPower=55\r\n";
    WriteAll(program.File("syscfg.ini"), sys);
    WriteAll(program.File("softcfg.ini"), soft);
    // Everyone may list and read the folder but nobody may write, which forces the configuration
    // into the user folder.
    fs::permissions(program.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string programFolder = program.Path().string() + "/";
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);

    // Codes 1 to 3 tell which step failed: the folder choice, the loaded values or the save.
    // Changes to the globals stay in the child; only the files reach the parent.
    const int result = RunUnprivileged([&] {
        const std::string folder = ConfigFolder(programFolder);
        if (folder != home.Path().string() + "/quillmark/")
            return 1;
        ResetSettings();
        const ConfigState state = LoadConfiguration(folder);
        if (g_SysConfig.Language != 2 || g_SoftConfig.TestPower != 55.0f)
            return 2;
        g_SoftConfig.TestPower = 66.0f;
        return SaveConfiguration(state) ? 0 : 3;
    });
    ::unsetenv("XDG_CONFIG_HOME");
    // Restored before the skip and the assertion, which both leave the test at once, so the folder
    // does not stay read-only on either path.
    fs::permissions(program.Path(), fs::perms::owner_all);
    if (result == 90)
        GTEST_SKIP() << "cannot drop to an unprivileged user";
    ASSERT_EQ(result, 0);

    const std::string user = home.File("quillmark/");
    struct stat st {};
    ASSERT_EQ(::stat(user.c_str(), &st), 0);
    // The new user folder must be open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadAll(user + "syscfg.ini"), sys); // seeded and never written
    EXPECT_NE(ReadAll(user + "softcfg.ini").find("TestPower=66"), std::string::npos);
    // The program folder had no Layers.cfg to copy, so this one was written by the save, at its
    // full fixed size.
    EXPECT_EQ(fs::file_size(user + "Layers.cfg"), kLayerFileSize);
    // The program folder is untouched.
    EXPECT_EQ(ReadAll(program.File("syscfg.ini")), sys);
    EXPECT_EQ(ReadAll(program.File("softcfg.ini")), soft);
    // Still just the two seeded files: no write probe and no Layers.cfg was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(program.Path()), fs::directory_iterator()), 2);
}

TEST(StartupConfig, UnreadableFileIsNotOverwritten)
{
    TempFolder folder;
    OpenToEveryone(folder.Path());
    WriteAll(folder.File("softcfg.ini"), "[SoftInfo]\r\nTestPower=12\r\n");
    WriteAll(folder.File("Layers.cfg"), std::string(kLayerFileSize, '\0'));
    // Without any permission bits the files exist but cannot be opened, which is the case that
    // must set the two unreadable flags.
    fs::permissions(folder.File("softcfg.ini"), fs::perms::none);
    fs::permissions(folder.File("Layers.cfg"), fs::perms::none);
    const std::string path = folder.Path().string() + "/";
    const int result = RunUnprivileged([&] {
        ResetSettings();
        const ConfigState state = LoadConfiguration(path);
        if (!state.softUnreadable || !state.layersUnreadable)
            return 1;
        // Skipping both files counts as success, as a save fails only when a file that was due
        // could not be written.
        return SaveConfiguration(state) ? 0 : 2;
    });
    // Read rights are needed again for the content checks below.
    fs::permissions(folder.File("softcfg.ini"), fs::perms::owner_all);
    fs::permissions(folder.File("Layers.cfg"), fs::perms::owner_all);
    if (result == 90)
        GTEST_SKIP() << "cannot drop to an unprivileged user";
    ASSERT_EQ(result, 0);
    EXPECT_EQ(ReadAll(folder.File("softcfg.ini")), "[SoftInfo]\r\nTestPower=12\r\n");
    EXPECT_EQ(ReadAll(folder.File("Layers.cfg")), std::string(kLayerFileSize, '\0'));
}

TEST(StartupConfig, WritableProgramFolderIsTheConfigFolder)
{
    TempFolder program;
    EXPECT_EQ(ConfigFolder(program.Path().string() + "/"), program.Path().string() + "/");
    EXPECT_EQ(std::distance(fs::directory_iterator(program.Path()), fs::directory_iterator()), 0); // no probe left
}

TEST(StartupConfig, AMissingProgramFolderFallsBackToTheUserFolder)
{
    TempFolder home;
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    // XDG_CONFIG_HOME points at the temporary home for both calls, so the real user folder is not
    // touched. A folder that does not exist and an empty name must lead to the same place.
    const std::string folder = ConfigFolder("/nonexistent-quillmark-folder/");
    const std::string none = ConfigFolder("");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(folder, home.Path().string() + "/quillmark/");
    EXPECT_EQ(none, folder);
    // The folder has been created, but with no program files to seed from it holds nothing.
    EXPECT_TRUE(fs::is_empty(folder));
}

// Damaged files at start: the values come within the sanitiser's limits and
// the files written at exit read back cleanly.
TEST(StartupConfig, DamagedFilesStartAndWriteCleanly)
{
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    const unsigned seed = 20261227;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::string noise(3000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());

    // An empty soft or layers text means that the file is not created, so those rows also cover a
    // missing file next to a damaged one.
    struct Row {
        const char* what;
        std::string soft;
        std::string layers;
    };
    std::string nanLayers(kLayerFileSize, '\0');
    // Each group of four bytes is a NaN when read as a little-endian float. The explicit length is
    // needed because the text starts with zero bytes, where the plain constructor would stop.
    for (std::size_t i = 0; i + 4 <= nanLayers.size(); i += 4)
        nanLayers.replace(i, 4, std::string("\x00\x00\xc0\x7f", 4));
    const Row rows[] = {
        {"random bytes", noise, noise},
        {"NaN and zero steps", "[SoftInfo]\r\nEngraveStepLen=0\r\nTestPower=nan\r\nPltUnit=-1\r\nFeedSpeed=0\r\n", ""},
        {"head anchor 99", "[SoftInfo]\r\nLaserHeadPos=99\r\n", ""},
        {"layers one byte short", "", std::string(kLayerFileSize - 1, '\x11')},
        {"layers full of NaN", "", nanLayers},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        if (!row.soft.empty())
            WriteAll(folder.File("softcfg.ini"), row.soft);
        if (!row.layers.empty())
            WriteAll(folder.File("Layers.cfg"), row.layers);
        WriteAll(folder.File("syscfg.ini"), noise);
        ResetSettings();
        const ConfigState state = LoadConfiguration(folder.Path().string() + "/");
        // The limits are checked on the globals right after loading, before the save, so a bad
        // value cannot hide behind a correction made while writing.
        EXPECT_GE(g_SoftConfig.EngraveStepLen, 0.0001f);
        EXPECT_TRUE(std::isfinite(g_SoftConfig.TestPower));
        EXPECT_GT(g_SoftConfig.PltUnit, 0.0f);
        EXPECT_GE(g_ProjectParams.LaserHeadPos, 0);
        EXPECT_LE(g_ProjectParams.LaserHeadPos, 8);
        for (const LayerParam& layer : g_LayerTable) {
            EXPECT_TRUE(std::isfinite(layer.CutParam.CutSpeed));
            EXPECT_GT(layer.EngraveParam.EngraveStepLen, 0.0);
        }
        ASSERT_TRUE(SaveConfiguration(state));
        // Even a damaged syscfg.ini keeps its bytes, since saving leaves that file alone.
        EXPECT_EQ(ReadAll(folder.File("syscfg.ini")), noise);
        const std::string written = ReadAll(folder.File("softcfg.ini"));
        EXPECT_EQ(written.find("nan"), std::string::npos);
        // Reads into fresh records instead of the globals, so the comparison shows what is in the
        // file. The head position has its own variable because it is stored in softcfg.ini but
        // lives in g_ProjectParams.
        SoftConfig again;
        std::int32_t head = 0;
        ReadSoftConfigFile(folder.File("softcfg.ini"), again, head);
        EXPECT_EQ(again.TestPower, g_SoftConfig.TestPower);
        EXPECT_EQ(again.EngraveStepLen, g_SoftConfig.EngraveStepLen);
        EXPECT_EQ(head, g_ProjectParams.LaserHeadPos);
        EXPECT_EQ(fs::file_size(folder.File("Layers.cfg")), kLayerFileSize);
    }
}

TEST(StartupConfig, LanguageFileFollowsTheSetting)
{
    TempFolder folder;
    WriteAll(folder.File("lang_chinese.ini"), "[Info]\r\nMark=zh\r\n");
    WriteAll(folder.File("lang_english.ini"), "[Info]\r\nMark=en\r\n");
    WriteAll(folder.File("lang_otherLanguage.ini"), "[Info]\r\nMark=other\r\n");
    // The settings 0 and 99 name no language of their own and fall back to the Chinese file.
    const std::pair<int, const char*> rows[] = {{1, "zh"}, {2, "en"}, {3, "other"}, {0, "zh"}, {99, "zh"}};
    for (const auto& [language, mark] : rows) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LoadLanguage(folder.Path().string() + "/", language));
        std::string text;
        g_LanguageTable.GetInfoText("Mark", text);
        EXPECT_EQ(text, mark);
    }
    // Random bytes as the language file load without harm.
    std::string noise(2000, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    WriteAll(folder.File("lang_english.ini"), noise);
    // The result is ignored, as noise may or may not count as a loaded file. What matters is that
    // a later lookup finds no entry, returns 0 and hands back the key itself.
    LoadLanguage(folder.Path().string() + "/", 2);
    std::string text;
    EXPECT_EQ(g_LanguageTable.GetMenuText("File", text), 0);
    EXPECT_EQ(text, "File");
}

TEST(StartupConfig, RegistryIsWrittenOnlyWithoutApppath)
{
    TempFolder folder;
    qm::Registry registry(folder.Path().string());
    RegisterInstallation(registry, "/opt/q/Quillmark", 2);
    // Read while the registry object still exists, so the values must already be on disk by now.
    const std::string first = ReadAll(folder.File("registry.ini"));
    EXPECT_EQ(first, "[HKEY_LOCAL_MACHINE\\software\\Brantor\\kpx]\r\napppath=/opt/q/Quillmark\r\nlanguage=2\r\n");
    qm::Registry again(folder.Path().string());
    // Another path and language, so any write would change the file; the stored apppath must
    // prevent both.
    RegisterInstallation(again, "/elsewhere/Quillmark", 3);
    EXPECT_EQ(ReadAll(folder.File("registry.ini")), first);
}

TEST(StartupConfig, JobListNamesCompareInLowerCase)
{
    // The test is on the last three characters, not on an extension: "backpx" matches without a
    // dot, while "x.kp" ends in ".kp" and fails. The empty name is shorter than three and is
    // refused before any comparison.
    const std::pair<const char*, bool> rows[] = {{"a/Job.KPX", true}, {"backpx", true}, {"x.kp", false},
                                                 {"kpx.xj", false}, {"Dir/Drawing.XJ", false}, {"", false}};
    for (const auto& [name, list] : rows)
        EXPECT_EQ(IsJobListName(name), list) << name;
}

} // namespace
