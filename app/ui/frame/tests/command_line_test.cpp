/*
 * Covers the command line at three levels: ParseCommandLine alone, a run inside the test process
 * with a path argument, and the built program as a separate process. The first fixes exit codes
 * and paths, the second what the user sees for a good or a missing file, and the third that the
 * codes reach the shell.
 */
#include "app_fixture.h"

#include "frame/command_ids.h"

#include <QAction>
#include <QProcess>

#include <cstdlib>

namespace {

using uitest::AppFolders;
using uitest::AppRun;

// A plain path starts the program, help exits with 0, and an unknown option or too many arguments
// exit with 2 and no path. After "--" a name with a leading dash counts as a path.
TEST(CommandLine, OnePathAndTheHelpOption)
{
    struct Row {
        QStringList args;
        int exitCode; // -1: the program runs
        const char* path;
    };
    const Row rows[] = {
        {{}, -1, ""},
        {{"Dir/Drawing.XJ"}, -1, "Dir/Drawing.XJ"},
        {{"a/Job.KPX"}, -1, "a/Job.KPX"},
        {{"--", "-odd.xj"}, -1, "-odd.xj"},
        {{"-h"}, 0, ""},
        {{"--help"}, 0, ""},
        {{"--print"}, 2, ""},
        {{"/p", "x.xj", "y.xj"}, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        QStringList argv = row.args;
        // The parser expects the program name in front, as in argv.
        argv.prepend(QStringLiteral("Quillmark"));
        const CommandLine line = ParseCommandLine(argv);
        EXPECT_EQ(line.exitCode.value_or(-1), row.exitCode);
        EXPECT_EQ(line.path, QString::fromLatin1(row.path));
        if (row.exitCode >= 0) {
            // Checked only for rows that exit, where the usage text is what the user gets.
            EXPECT_TRUE(line.usage.contains(QStringLiteral("file")));
        }
    }
}

// The first run saves its empty document to produce a valid file. It must end before the second
// starts, because both use the same settings globals and the same hand-over socket. The mixed case
// in the path must survive into the document and the title.
TEST(CommandLine, NamedDrawingOpensExactlyThatPath)
{
    AppFolders folders;
    std::filesystem::create_directories(folders.program.File("Dir"));
    const std::string drawing = folders.program.File("Dir/Drawing.XJ");
    {
        AppRun save(folders);
        ASSERT_TRUE(save.started);
        ASSERT_TRUE(save.Framework().Document().OnSaveDocument(drawing));
    }
    AppRun run(folders, {QString::fromStdString(drawing)});
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.messages.Requests().empty());
    EXPECT_EQ(run.Framework().Document().GetPathName(), drawing);
    EXPECT_EQ(run.Frame().windowTitle(), QStringLiteral("Drawing.XJ - Quillmark Laser Work"));
}

TEST(CommandLine, MissingFileGivesAMessageAndAnEmptyDocument)
{
    AppFolders folders;
    // The folder Gone is not created either, so the path cannot be opened; one message naming it
    // is expected, then a normal start with an untitled document.
    const std::string missing = folders.program.File("Gone/Missing.XJ");
    AppRun run(folders, {QString::fromStdString(missing)});
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.messages.Requests().size(), 1u);
    const QString text = run.messages.Requests()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The file cannot be opened."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(missing)));
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be read")));
    EXPECT_TRUE(run.Framework().Document().GetPathName().empty());
    EXPECT_TRUE(run.Frame().isVisible());
}

TEST(CommandLine, TheBuiltProgramRefusesUnknownOptions)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the program run on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    uitest::AppFolders folders;
    // Points the program's configuration folder at the temporary one, away from the user's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folders.registry.Path().string()));
    program.setProcessEnvironment(env);
    for (const auto& [option, code] : {std::pair{"--print", 2}, std::pair{"-h", 0}}) {
        program.start(QStringLiteral(QM_PROGRAM_FILE), {QString::fromLatin1(option)});
        ASSERT_TRUE(program.waitForFinished(30000)) << option;
        // Tells a crash from a regular exit, as the exit code alone means nothing after a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << option;
        EXPECT_EQ(program.exitCode(), code) << option;
    }
}

} // namespace
