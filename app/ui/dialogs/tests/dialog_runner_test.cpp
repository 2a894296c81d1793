/*
 * Tests the two runners behind the DialogRunner calls. The program's runner is driven with
 * recorders in place, so its boxes and file choosers become recorded requests answered from a
 * queue. The recording runner keeps its own queues and one request list, whose order and contents
 * are then compared with the calls made.
 */
#include "dialogs/dialog_runner.h"

#include "qtkit/message_box.h"
#include "qtkit/prompts.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace qm::ui {
namespace {

TEST(ProgramDialogRunner, BoxesAndChoosersGoThroughTheSeams)
{
    // Both recorders must exist before the first call on the runner, since they take the place of
    // boxes that would wait for a user.
    MessageRecorder messages;
    PromptRecorder prompts;
    QWidget owner;
    DialogRunner& runner = ProgramDialogRunner();

    runner.ShowError(QStringLiteral("broken"));
    // One answer is queued for two questions: the first Confirm uses up the No, and the second
    // falls back to the default.
    messages.QueueAnswer(QMessageBox::No);
    EXPECT_FALSE(runner.Confirm(&owner, QStringLiteral("sure?"), QStringLiteral("Title")));
    EXPECT_TRUE(runner.Confirm(&owner, QStringLiteral("sure?"), QStringLiteral("Title"))); // Yes is the default
    runner.Inform(&owner, QStringLiteral("done"), QStringLiteral("Title"));
    // One error, two questions and one notice make four requests, so index 3 below is the notice.
    ASSERT_EQ(messages.Requests().size(), 4u);
    const MessageRequest& error = messages.Requests()[0];
    EXPECT_EQ(error.parent, nullptr);
    EXPECT_EQ(error.caption, QStringLiteral("Error"));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(messages.Requests()[1].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(messages.Requests()[3].parent, &owner);

    prompts.QueueAnswer(QStringLiteral("/tmp/a.plt"));
    EXPECT_EQ(runner.ChooseOpenFile(&owner, QStringLiteral("Open"), QStringLiteral("PLT (*.plt)")),
              QStringLiteral("/tmp/a.plt"));
    // The queued path went to the open chooser, so this one finds no answer and reports a
    // cancelled choice as nullopt.
    EXPECT_EQ(runner.ChooseSaveFile(&owner, QStringLiteral("Save"), QStringLiteral("PLT (*.plt)"), QStringLiteral("plt")),
              std::nullopt);
    ASSERT_EQ(prompts.Requests().size(), 2u);
    EXPECT_EQ(prompts.Requests()[0].kind, PromptKind::OpenFile);
    EXPECT_EQ(prompts.Requests()[1].kind, PromptKind::SaveFile);
    EXPECT_EQ(prompts.Requests()[1].defaultSuffix, QStringLiteral("plt"));
}

TEST(RecordingDialogRunner, RecordsEachRequestAndAnswersFromItsQueues)
{
    RecordingDialogRunner runner;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlg183"));
    // The script stands in for the user: Run shows the dialog, calls the script, returns its
    // result and leaves the dialog hidden.
    runner.QueueDialog([](QDialog& d) {
        EXPECT_TRUE(d.isVisible()); // scripts drive a shown dialog
        return int{QDialog::Accepted};
    });
    runner.QueueConfirm(true);
    runner.QueueFile(QStringLiteral("/tmp/b.dxf"));

    EXPECT_EQ(runner.Run(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(runner.Run(dialog), QDialog::Rejected); // no script left
    EXPECT_TRUE(runner.Confirm(nullptr, QStringLiteral("q1"), {}));
    // The single queued true was used by q1, and an empty queue means No.
    EXPECT_FALSE(runner.Confirm(nullptr, QStringLiteral("q2"), {}));
    EXPECT_EQ(runner.ChooseOpenFile(nullptr, {}, QStringLiteral("DXF (*.dxf)")), QStringLiteral("/tmp/b.dxf"));
    EXPECT_EQ(runner.ChooseSaveFile(nullptr, {}, {}, {}), std::nullopt);
    runner.ShowError(QStringLiteral("bad"));

    using Kind = RecordingDialogRunner::Kind;
    std::vector<Kind> kinds;
    for (const auto& r : runner.Requests())
        kinds.push_back(r.kind);
    // Calls that found no queued answer are recorded too, hence two Run, two Confirm and one
    // SaveFile entries.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Run, Kind::Run, Kind::Confirm, Kind::Confirm, Kind::OpenFile,
                                        Kind::SaveFile, Kind::Error}));
    EXPECT_EQ(runner.Requests()[0].text, QStringLiteral("dlg183"));
    EXPECT_EQ(runner.Requests()[4].filter, QStringLiteral("DXF (*.dxf)"));
    EXPECT_EQ(runner.Requests()[6].caption, QStringLiteral("Error"));
    EXPECT_EQ(runner.Requests()[6].parent, nullptr);
}

} // namespace
} // namespace qm::ui
