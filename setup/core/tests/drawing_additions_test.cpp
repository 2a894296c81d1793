/*
 * Exercises the additions for two drawing programs: a toolbar button and macros for one, fonts for
 * the other. Each test fills a registry store with the keys an installed program would have,
 * points them at folders in the fixture's home, runs the additions and then inspects those
 * folders, the messages and the step report.
 */
#include "setup/drawing_additions.h"
#include "setup/install_sequence.h"
#include "setup/setup_texts.h"
#include "setup/workspace_patch.h"

#include "setup_test/setup_fixture.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

namespace qm::setup {
namespace {

using qm::test::ReadAll;
namespace fs = std::filesystem;
using test::SetupFixture;

const std::string kWorkspace = std::string(QM_SOURCE_DIR) + "/setup/core/tests/data/workspace.xml";

class DrawingAdditions : public ::testing::Test {
protected:
    // Opens the store anew from the fixture's registry folder, the place derived from the same
    // environment that the additions receive.
    Registry Store() { return Registry(RegistryFolderOf(f.env)); }

    // A CorelDRAW version in the first (CorelDRAW) or second (Draw) key form,
    // with its own workspace and macro folder.
    void AddCorel(const std::string& version, bool firstForm)
    {
        // Each version gets its own folder, so a change made for one cannot pass for a change made
        // to another.
        const fs::path dir = f.home / ("corel" + version);
        test::WriteFile(dir / "Workspace/_default/DRAWUIConfig.xml", ReadAll(kWorkspace));
        fs::create_directories(dir / "Draw");
        // Version 15.0 in the first form gives a key ending in "15.0\CorelDRAW", in the second
        // form one ending in "15.0\Draw".
        const std::string key = "Software\\Corel\\CorelDRAW\\" + version + (firstForm ? "\\CorelDRAW" : "\\Draw");
        Registry store = Store();
        // The value names the workspace "Mine", yet the XML lies in its sibling "_default";
        // WorkspaceFile has to make that step. A failed assertion here leaves only this helper,
        // not the calling test.
        ASSERT_TRUE(store.SetString(kUserRoot, key, "LastWorkspaceUsed", (dir / "Workspace/Mine").string() + "/"));
        // The first form's key really ends in a semicolon, the second form's does not.
        ASSERT_TRUE(store.SetString(kUserRoot,
                                    key + (firstForm ? "\\Application Preferences\\Directories;"
                                                     : "\\Application Preferences\\Directories"),
                                    "EmbedObjDir", (dir / "Draw").string()));
    }

    std::string Folder(const std::string& version) const { return (f.home / ("corel" + version)).string(); }

    SetupFixture f;
    // Shared by the calls within one test, so the steps of a second run are added to those of the
    // first.
    StepReport report;
};

TEST_F(DrawingAdditions, EmptyStoreGivesBothNotFoundMessagesAndTheRestIsOk)
{
    // Both runs use the same target folder, so the second one installs over the first.
    for (VersionChoice v : {VersionChoice::Corel, VersionChoice::AutoCad}) {
        const std::string folder = f.env.dataHome + "/Acme/";
        const StepReport r = RunInstall({f.SetupFolder(), folder, LanguageChoice::English, v, "Acme"}, f.env);
        for (const StepResult& s : r.Steps()) {
            // Additions and driver are left out of the check; a user install, for one, reports the
            // driver step as a notice.
            if (s.step != kStepAdditions && s.step != kStepDriver) {
                EXPECT_EQ(s.status, StepStatus::Ok) << s.step << ": " << s.detail;
            }
        }
    }
    // One message per run, in the order of the loop.
    EXPECT_EQ(f.messages, (std::vector<std::string>{kCorelNotFound, kAutoCadNotFound}));
}

TEST_F(DrawingAdditions, CorelVersionsGetTheButtonAndTheirMacros)
{
    AddCorel("15.0", true);
    AddCorel("17.0", false);
    // Version 16.0 has a key but neither of the two forms. It must cause the single "not
    // supported" message without holding up the other two versions.
    ASSERT_TRUE(Store().SetString(kUserRoot, "Software\\Corel\\CorelDRAW\\16.0\\Other", "x", "1"));
    RunCorelAdditions(f.env, f.SetupFolder(), report);
    EXPECT_EQ(f.messages, (std::vector<std::string>{kCorelNotSupported}));
    const std::string golden = f.Root() + "/golden.xml";
    test::WriteFile(golden, test::GoldenWorkspace("workspace.golden.xml"));
    for (const char* v : {"15.0", "17.0"}) {
        const std::string xml = Folder(v) + "/Workspace/_default/DRAWUIConfig.xml";
        // Canonical XML hides differences in notation between the patched file and the expected
        // one, but needs xmllint. The guid search after it runs on any machine.
        if (test::HaveXmllint()) {
            EXPECT_EQ(test::Canonical(xml), test::Canonical(golden)) << v;
        }
        EXPECT_NE(ReadAll(xml).find(kToolbarGuid), std::string::npos) << v;
    }
    // The macro file depends on the version: 15.0 receives the old one, 17.0 the new one.
    EXPECT_EQ(ReadAll(Folder("15.0") + "/Draw/GMS/laser.gms"), "old macros");
    EXPECT_EQ(ReadAll(Folder("17.0") + "/Draw/GMS/laser.gms"), "new macros");
    EXPECT_TRUE(report.Succeeded());

    // A second run changes no workspace, and a changed macro is backed up.
    const std::string before = ReadAll(Folder("15.0") + "/Workspace/_default/DRAWUIConfig.xml");
    test::WriteFile(Folder("15.0") + "/Draw/GMS/laser.gms", "edited by the user");
    RunCorelAdditions(f.env, f.SetupFolder(), report);
    EXPECT_EQ(ReadAll(Folder("15.0") + "/Workspace/_default/DRAWUIConfig.xml"), before);
    bool backedUp = false;
    // The rest of the backup's name is not fixed, so it is found by its prefix, and its content
    // must be the user's edit.
    for (const auto& e : fs::directory_iterator(Folder("15.0") + "/Draw/GMS"))
        backedUp |= e.path().filename().string().rfind("laser.gms.bak-", 0) == 0 &&
                    ReadAll(e.path().string()) == "edited by the user";
    EXPECT_TRUE(backedUp);
}

TEST_F(DrawingAdditions, NinthVersionIsNotRead)
{
    // Creates versions 11.0 to 19.0. The eighth, 18.0, is still patched; the ninth, 19.0, keeps
    // its file and gets no macro folder.
    for (int i = 1; i <= 9; ++i)
        AddCorel(std::to_string(10 + i) + ".0", true);
    RunCorelAdditions(f.env, f.SetupFolder(), report);
    EXPECT_EQ(ReadAll(Folder("19.0") + "/Workspace/_default/DRAWUIConfig.xml"), ReadAll(kWorkspace));
    EXPECT_NE(ReadAll(Folder("18.0") + "/Workspace/_default/DRAWUIConfig.xml"), ReadAll(kWorkspace));
    EXPECT_FALSE(fs::exists(Folder("19.0") + "/Draw/GMS"));
}

TEST_F(DrawingAdditions, FontsFollowTheLanguageAndBadFoldersAreSkipped)
{
    Registry store = Store();
    const fs::path a = f.home / "acad/a";
    const fs::path b = f.home / "acad/b";
    fs::create_directories(a);
    fs::create_directories(b);
    ASSERT_TRUE(store.SetString(kMachineRoot, "Software\\Autodesk\\AutoCAD\\R17\\ACAD-1", "AcadLocation", a.string()));
    ASSERT_TRUE(store.SetString(kMachineRoot, "Software\\Autodesk\\AutoCAD\\R18\\ACAD-2", "AcadLocation", b.string()));
    // Three locations that must be refused: empty, the root folder and a relative path. They are
    // the three notices counted further down.
    ASSERT_TRUE(store.SetString(kMachineRoot, "Software\\Autodesk\\AutoCAD\\R18\\ACAD-3", "AcadLocation", ""));
    ASSERT_TRUE(store.SetString(kMachineRoot, "Software\\Autodesk\\AutoCAD\\R18\\ACAD-4", "AcadLocation", "/"));
    ASSERT_TRUE(store.SetString(kMachineRoot, "Software\\Autodesk\\AutoCAD\\R18\\ACAD-5", "AcadLocation", "rel"));
    // True selects the English font only, so hztxt.shx must not appear yet.
    RunAutoCadAdditions(f.env, f.SetupFolder(), true, report);
    EXPECT_EQ(ReadAll((a / "simplex.shx").string()), "english font");
    EXPECT_EQ(ReadAll((b / "simplex.shx").string()), "english font");
    EXPECT_FALSE(fs::exists(a / "hztxt.shx"));
    EXPECT_FALSE(fs::exists("/simplex.shx"));
    int skipped = 0;
    // The comparison yields 0 or 1, so the sum counts the notices that say nothing was copied.
    for (const StepResult& s : report.Steps())
        skipped += s.status == StepStatus::Notice && s.detail.find("nothing copied") != std::string::npos;
    EXPECT_EQ(skipped, 3);
    // A fresh report keeps the second run's steps apart from those counted above.
    StepReport chinese;
    RunAutoCadAdditions(f.env, f.SetupFolder(), false, chinese);
    EXPECT_EQ(ReadAll((a / "hztxt.shx").string()), "chinese font");
}

TEST(DrawingAdditionPaths, WorkspaceFileAndForeignFolders)
{
    // With or without its closing slash, the last component is replaced by "_default"; an empty
    // value stays empty.
    EXPECT_EQ(WorkspaceFile("/w/Workspace/Mine/"), "/w/Workspace/_default/DRAWUIConfig.xml");
    EXPECT_EQ(WorkspaceFile("/w/Workspace/Mine"), "/w/Workspace/_default/DRAWUIConfig.xml");
    EXPECT_EQ(WorkspaceFile(""), "");
    // The result is the reason for a refusal, so any text means the folder is not accepted.
    // Missing folders are refused along with system ones.
    for (const char* bad : {"", "relative", "/", "/etc", "/usr/", "/no/such/folder"})
        EXPECT_NE(RefuseForeignFolder(bad), "") << bad;
}

} // namespace
} // namespace qm::setup
