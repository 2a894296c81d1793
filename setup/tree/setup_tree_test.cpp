// The tree the build lays out, installed into a temporary home: the
// programs start from their folder with every library found, and the
// desktop maps project files to the menu entry.
#include "setup_ui/icon_images.h"

#include "setup/install_folder.h"
#include "setup/install_sequence.h"
#include "setup/setup_texts.h"

#include "setup_test/setup_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using qm::setup::test::SetupFixture;

std::string Output(const std::string& command)
{
    // Error output is merged in, so a command's complaint ends up in the text that a failing check
    // prints. The exit status is dropped. A line longer than the buffer arrives in pieces that are
    // joined again here.
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    ::pclose(pipe);
    return out;
}

bool IsElf(const fs::path& path)
{
    // The literal is split because E and F are hex digits and would otherwise be read as part of
    // the \x7f escape. A file shorter than four bytes simply doesn't match.
    return qm::test::ReadAll(path.string()).substr(0, 4) == "\x7f" "ELF";
}

TEST(SetupTree, InstalledProgramsFindTheirLibrariesAndFileType)
{
    const fs::path tree = QM_SETUP_TREE;
    ASSERT_TRUE(fs::is_regular_file(tree / "Setup")) << "build the setup_tree target";
    for (const char* name : {"syscfg.ini", "title.ico", "file.ico", "lang_chinese.ini", "lang_english.ini",
                             "lang_otherLanguage.ini", "Quillmark"})
        EXPECT_TRUE(fs::exists(tree / "_Bin_" / name)) << name;
    EXPECT_TRUE(fs::is_directory(tree / "_Bin_/udev"));
    std::string version = qm::setup::kDefaultVersionName;
    EXPECT_EQ(qm::setup::GetVersionName((tree / "syscfg.ini").string(), version), 1);
    EXPECT_EQ(qm::setup::IconImages((tree / "_Bin_/title.ico").string()).size(), 1u);

    SetupFixture f;
    // These two really run, so the temporary data folder gets a MIME database for the probe below;
    // other commands are only logged.
    f.runner.runReally = {"update-mime-database", "update-desktop-database"};
    // Replaces the fixture's fake converter, whose bytes aren't real images; the 48x48 icon
    // expected below comes from the real title.ico.
    f.env.convertIcon = qm::setup::IconImages;
    const std::string folder = f.env.dataHome + "/Quillmark/";
    const qm::setup::StepReport report =
        qm::setup::RunInstall({tree.string() + "/", folder, qm::setup::LanguageChoice::English,
                               qm::setup::VersionChoice::Plain, version},
                              f.env);
    ASSERT_TRUE(report.Succeeded()) << report.FinalText();
    EXPECT_EQ(report.Find(qm::setup::kStepProgram)->detail, folder + "Quillmark");
    EXPECT_TRUE(fs::exists(f.env.dataHome + "/icons/hicolor/48x48/apps/brantor-Quillmark.png"));

    int elves = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file() || !IsElf(e.path()))
            continue;
        ++elves;
        const std::string ldd = Output("ldd '" + e.path().string() + "'");
        EXPECT_EQ(ldd.find("not found"), std::string::npos) << e.path() << "\n" << ldd;
        for (const char* ours : {"libZentrac", "libFennick", "libTressle"}) {
            // A line of ldd looks like "libX.so => /folder/libX.so (0x...)". The part from the
            // name to the line end must point into the install folder, so a library found in the
            // build tree fails the test. A program that doesn't use one of the three is not an
            // error.
            const std::size_t at = ldd.find(ours);
            if (at != std::string::npos) {
                const std::string line = ldd.substr(at, ldd.find('\n', at) - at);
                EXPECT_NE(line.find("=> " + folder), std::string::npos) << line;
            }
        }
    }
    // Guards against a loop that passes only because it found no binary to check.
    EXPECT_GE(elves, 1);
    // Asks the real runner, since the fixture's one claims that the tool is present. Standing this
    // late, the skip still leaves the checks above in force.
    if (!qm::setup::ProcessRunner().Exists("update-mime-database"))
        GTEST_SKIP() << "update-mime-database is not installed";
    // The probe matches by extension alone, so x.xj needn't exist.
    const std::string mime = Output("env XDG_DATA_HOME='" + f.env.dataHome + "' XDG_DATA_DIRS=/usr/share " +
                                    QM_MIME_PROBE + " x.xj");
    EXPECT_EQ(mime, "application/x-brantor-xj\n");
}

} // namespace
