/*
 * Saves, opens and replaces drawings through the document framework and checks the recent list,
 * the document path, the modified flag, the window title and the messages shown. Prompts are
 * answered from a queue filled before the call that asks, and the save dialog is replaced by a
 * function that returns a fixed path. The recent list survives from one application run to the
 * next as long as both use the same folders.
 */
#include "app_fixture.h"

#include "frame/command_ids.h"

#include <QAction>

#include <sys/stat.h>

namespace {

using uitest::AppFolders;
using uitest::AppRun;
using Entries = std::vector<std::string>;

// Five saved drawings in the program folder.
std::vector<std::string> MakeDrawings(const AppFolders& folders)
{
    std::vector<std::string> paths;
    // This application ends when the function returns, so it is gone before the caller starts its
    // own on the same folders.
    AppRun maker(folders);
    for (const char* name : {"a.xj", "b.xj", "c.xj", "d.xj", "e.xj"}) {
        paths.push_back(folders.program.File(name));
        // Saving through the document itself adds nothing to the recent list, so the tests below
        // still start with an empty one.
        EXPECT_TRUE(maker.Framework().Document().OnSaveDocument(paths.back()));
    }
    return paths;
}

TEST(RecentFiles, NewestFourInOrderKeptAcrossARestart)
{
    AppFolders folders;
    const auto paths = MakeDrawings(folders);
    {
        AppRun run(folders);
        ASSERT_TRUE(run.started);
        for (const std::string& path : paths)
            ASSERT_TRUE(run.Framework().OpenDocumentFile(path));
        // The files were opened from a to e. The newest comes first and only four are kept, so the
        // list reads e, d, c, b and a.xj has dropped out.
        EXPECT_EQ(run.Framework().Recent().Entries(), (Entries{paths[4], paths[3], paths[2], paths[1]}));
        run.Frame().UpdateCommandUi();
        QAction* first = run.Frame().Commands().Action(cmd::kRecentFile1);
        EXPECT_TRUE(first->isEnabled());
        // The ampersand makes the position number the menu mnemonic, and the full path follows it.
        EXPECT_EQ(first->text(), QStringLiteral("&1 ") + QString::fromStdString(paths[4]));
    }
    // The first application has ended with its scope. This one can know the order only from what
    // was stored.
    AppRun again(folders);
    ASSERT_TRUE(again.started);
    EXPECT_EQ(again.Framework().Recent().Entries(), (Entries{paths[4], paths[3], paths[2], paths[1]}));
    // Choosing the second entry opens it and moves it first.
    again.Frame().Commands().Action(cmd::kRecentFile1 + 1)->trigger();
    EXPECT_EQ(again.Framework().Document().GetPathName(), paths[3]);
    EXPECT_EQ(again.Framework().Recent().Entries().front(), paths[3]);
}

TEST(RecentFiles, ADeletedFileIsDroppedWhenChosen)
{
    AppFolders folders;
    const auto paths = MakeDrawings(folders);
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.Framework().OpenDocumentFile(paths[0]));
    ASSERT_TRUE(run.Framework().OpenDocumentFile(paths[1]));
    std::filesystem::remove(paths[0]);
    run.Frame().UpdateCommandUi();
    // b.xj was opened last and stands first, so the second entry is a.xj, which has just been
    // deleted.
    run.Frame().Commands().Action(cmd::kRecentFile1 + 1)->trigger();
    EXPECT_EQ(run.Framework().Recent().Entries(), (Entries{paths[1]}));
    EXPECT_EQ(run.Framework().Document().GetPathName(), paths[1]); // the drawing is kept
    // There is only the message about the failed opening: the drawing is unmodified, so no
    // question about saving comes before it.
    ASSERT_EQ(run.messages.Requests().size(), 1u);
    EXPECT_TRUE(run.messages.Requests()[0].text.startsWith(QStringLiteral("The file cannot be opened.")));
}

TEST(DocFramework, AFailedSaveSaysSoAndStaysModified)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CTesselDoc& doc = run.Framework().Document();
    doc.SetModifiedFlag(true);
    // A folder where the file would go cannot be replaced by it.
    const std::string blocked = folders.program.File("blocked.xj");
    std::filesystem::create_directory(blocked);
    // Only the save function is supplied, because nothing here opens a file through a dialog. It
    // captures the path by reference, so the string has to outlive its use.
    run.Framework().SetFileDialogs(
        {{}, [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(blocked); }});
    // The drawing has no path yet, so a plain save asks for one and is given the name of the
    // folder.
    EXPECT_FALSE(run.Framework().OnFileSave());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(run.messages.Requests().size(), 1u);
    EXPECT_TRUE(run.messages.Requests()[0].text.startsWith(QStringLiteral("The file cannot be saved.")));
    // A name whose save failed must not enter the recent list.
    EXPECT_TRUE(run.Framework().Recent().Entries().empty());
}

TEST(DocFramework, NewAndOpenAskBeforeGivingUpAModifiedDrawing)
{
    AppFolders folders;
    const auto paths = MakeDrawings(folders);
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    DocFramework& framework = run.Framework();
    ASSERT_TRUE(framework.OpenDocumentFile(paths[0]));
    framework.Document().SetModifiedFlag(true);

    run.messages.QueueAnswer(QMessageBox::Cancel);
    // After Cancel the call returns false, and both the path and the modified flag stay as they
    // were, which is why the next call asks again.
    EXPECT_FALSE(framework.OnFileNew());
    EXPECT_EQ(framework.Document().GetPathName(), paths[0]);
    run.messages.QueueAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(framework.OpenDocumentFile(paths[1]));
    EXPECT_EQ(framework.Document().GetPathName(), paths[0]);

    // Save writes the drawing back, then the other file opens.
    run.messages.QueueAnswer(QMessageBox::Save);
    EXPECT_TRUE(framework.OpenDocumentFile(paths[1]));
    EXPECT_EQ(framework.Document().GetPathName(), paths[1]);

    // The drawing just opened is unmodified, so the flag is set again to make the next step ask.
    framework.Document().SetModifiedFlag(true);
    run.messages.QueueAnswer(QMessageBox::Discard);
    EXPECT_TRUE(framework.OnFileNew());
    EXPECT_TRUE(framework.Document().GetPathName().empty());
    EXPECT_EQ(run.Frame().windowTitle(), QStringLiteral("Untitled - Quillmark Laser Work"));
    // One question for each of the four queued answers: Cancel, Cancel, Save and Discard.
    EXPECT_EQ(run.messages.Requests().size(), 4u);
}

TEST(DocFramework, SaveAsAddsTheExtensionAndTheRecentEntry)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    // The chosen name has no extension. Saving must add .xj, and the path, the recent entry and
    // the title must all use the completed name.
    const std::string chosen = folders.program.File("Named");
    run.Framework().SetFileDialogs(
        {{}, [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(chosen); }});
    ASSERT_TRUE(run.Framework().OnFileSaveAs());
    EXPECT_EQ(run.Framework().Document().GetPathName(), chosen + ".xj");
    EXPECT_EQ(run.Framework().Recent().Entries(), (Entries{chosen + ".xj"}));
    EXPECT_EQ(run.Frame().windowTitle(), QStringLiteral("Named.xj - Quillmark Laser Work"));
}

} // namespace
