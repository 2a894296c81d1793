/*
 * Checks PromptFolder twice: with a recorder in place, which answers from its queue without a
 * dialog, and with the real modal dialog, which a timer has to inspect and dismiss while the call
 * blocks.
 */
#include "qtkit/folder_prompt.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>

#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderPrompt, RecorderAnswersQueuedThenCancels)
{
    qm::ui::FolderPromptRecorder recorder;
    recorder.QueueAnswer(QStringLiteral("/tmp/x"));
    EXPECT_EQ(qm::ui::PromptFolder({nullptr, QStringLiteral(" "), {}}), QStringLiteral("/tmp/x"));
    // The single queued answer is used up, so this call counts as cancelled, yet it is recorded
    // like the first.
    EXPECT_EQ(qm::ui::PromptFolder({nullptr, QStringLiteral("t"), QStringLiteral("/tmp")}), std::nullopt);
    ASSERT_EQ(recorder.Requests().size(), 2u);
    EXPECT_EQ(recorder.Requests()[0].title, QStringLiteral(" "));
    EXPECT_EQ(recorder.Requests()[1].initialFolder, QStringLiteral("/tmp"));
}

// The real dialog asks for folders only, and Cancel gives nothing.
TEST(FolderPrompt, RealDialogShowsFoldersOnlyAndCancels)
{
    // The dialog keeps its history in the user's configuration folder.
    qm::test::TempFolder config;
    qputenv("XDG_CONFIG_HOME", config.Path().string().c_str());
    bool foldersOnly = false;
    // Has to run before PromptFolder is called, since only the dialog's own event loop can deliver
    // the ticks. Ticks that find no file dialog do nothing.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        foldersOnly = dialog->fileMode() == QFileDialog::Directory &&
                      dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->reject();
    });
    poll.start(20);
    EXPECT_EQ(qm::ui::PromptFolder({nullptr, QStringLiteral(" "), {}}), std::nullopt);
    EXPECT_TRUE(foldersOnly);
}

} // namespace
