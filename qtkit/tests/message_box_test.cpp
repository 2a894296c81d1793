/*
 * Checks how a MessageRecorder picks the answer to ShowMessage when no box is shown, and what it
 * keeps of each request, including one made through ShowInfo.
 */
#include "qtkit/message_box.h"

#include <gtest/gtest.h>

namespace {

using qm::ui::MessageRecorder;
using qm::ui::MessageRequest;

TEST(MessageBox, RecorderAnswersQueuedThenDefaultThenFirstButton)
{
    MessageRecorder recorder;
    MessageRequest ask;
    ask.text = QStringLiteral("Save?");
    ask.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    // Serves the first call only. The second has no queued answer and no default, so it gets Save;
    // the third gets Cancel, by then the default.
    recorder.QueueAnswer(QMessageBox::Discard);
    EXPECT_EQ(qm::ui::ShowMessage(ask), QMessageBox::Discard);
    EXPECT_EQ(qm::ui::ShowMessage(ask), QMessageBox::Save); // first button
    ask.defaultButton = QMessageBox::Cancel;
    EXPECT_EQ(qm::ui::ShowMessage(ask), QMessageBox::Cancel);
    qm::ui::ShowInfo(nullptr, QStringLiteral("Done"), QStringLiteral("Title"));
    ASSERT_EQ(recorder.Requests().size(), 4u);
    EXPECT_EQ(recorder.Requests()[3].text, QStringLiteral("Done"));
    EXPECT_EQ(recorder.Requests()[3].caption, QStringLiteral("Title"));
    EXPECT_EQ(recorder.Requests()[3].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

} // namespace
