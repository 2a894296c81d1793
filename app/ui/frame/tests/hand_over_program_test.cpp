// The built program handing a job list to the instance in this process.
#include "app_fixture.h"
#include "../../worker/tests/bmp_fixture.h"

#include "document/tessel_doc.h"
#include "shape/shape_list.h"
#include "work/hand_over.h"

#include <QProcess>

#include <filesystem>
#include <fstream>

namespace {

using namespace uitest;
using worker_test::TinyBmp;
namespace fs = std::filesystem;


// Two processes take part: this one plays the running instance, and the built program is started
// as a child with a job list. The child must pass the list on and exit with 0, and the shapes must
// appear in the drawing held here.
TEST(HandOverProgram, ARelativeMixedCaseListGoesToTheRunningInstance)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.app->Instance()->Listening());
    CTesselDoc& doc = run.Framework().Document();
    // A modified drawing makes the arriving list ask first. The answer is queued now because the
    // request comes in while events are processed below.
    doc.SetModifiedFlag(true);
    run.messages.QueueAnswer(QMessageBox::Discard);

    qm::test::TempFolder work;
    std::ofstream(work.File("a.bmp"), std::ios::binary) << TinyBmp();
    std::ofstream(work.File("Jobs.KpX"), std::ios::binary) << "40 20 100 50\n" << work.File("a.bmp") << "\n";
    const fs::path program(QM_PROGRAM_FILE);
    const fs::path programDir = program.parent_path();
    // The existence and time of softcfg.ini beside the program are noted, to show later that a
    // child which only hands over writes no settings there.
    const bool softExisted = fs::exists(programDir / "softcfg.ini");
    const auto softTime = softExisted ? fs::last_write_time(programDir / "softcfg.ini") : fs::file_time_type{};

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child needs no display, and its runtime and configuration directories are this test's
    // own folder, which keeps it away from a user's instance and settings.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folders.registry.Path().string()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folders.registry.Path().string()));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QString::fromStdString(work.Path().string()));
    // The list is named relative to the child's working directory, which differs from this
    // process's, so the bare name would not lead this instance to the file.
    child.start(QString::fromStdString(program.string()), {QStringLiteral("Jobs.KpX")});
    // Waiting here keeps this process handling events, which it must do to answer the child; a
    // blocking wait on the child would leave it without a reply.
    ASSERT_TRUE(WaitFor([&] { return child.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_EQ(fs::exists(programDir / "softcfg.ini"), softExisted);
    if (softExisted) {
        EXPECT_EQ(fs::last_write_time(programDir / "softcfg.ini"), softTime);
    }

    // Applied once the program is idle: the prompt, then the list's shapes.
    ASSERT_TRUE(WaitFor([&] { return doc.Shapes().GetCount() == 1; }, 5000));
    ASSERT_FALSE(run.messages.Requests().empty());
    EXPECT_TRUE(run.messages.Requests().front().buttons.testFlag(QMessageBox::Discard));
    // The list's new layers refresh the control panel, which marks the drawing.
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
