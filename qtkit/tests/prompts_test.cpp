/*
 * Checks the prompts at two levels. With a PromptRecorder in place, each Ask function takes the
 * next queued answer, converts it and leaves a record of its request; the value dialog is built
 * directly and examined without being shown.
 */
#include "qtkit/prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using qm::ui::PromptKind;
using qm::ui::PromptRecorder;
using qm::ui::PromptRequest;

TEST(Prompts, RecorderAnswersInOrderThenCancels)
{
    PromptRecorder recorder;
    recorder.QueueAnswer(QStringLiteral(" 1234 "));
    recorder.QueueAnswer(QStringLiteral("12x"));
    recorder.QueueAnswer(QStringLiteral("/tmp/a.ini"));
    recorder.QueueAnswer(QStringLiteral("secret"));
    PromptRequest ask;
    ask.caption = QStringLiteral("Password");
    ask.masked = true;
    // The blanks around the number are accepted.
    EXPECT_EQ(qm::ui::AskInteger(ask), 1234);
    // A rejected answer still leaves the queue, so AskFile below gets the path and not "12x".
    EXPECT_EQ(qm::ui::AskInteger(ask), std::nullopt); // not a number
    PromptRequest save;
    save.kind = PromptKind::SaveFile;
    save.defaultSuffix = QStringLiteral("ini");
    EXPECT_EQ(qm::ui::AskFile(save), QStringLiteral("/tmp/a.ini"));
    EXPECT_EQ(qm::ui::AskPassword(ask), QStringLiteral("secret"));
    EXPECT_EQ(qm::ui::AskPassword(ask), std::nullopt); // nothing queued: a cancel
    ASSERT_EQ(recorder.Requests().size(), 5u);
    // The same ask is recorded as Integer here and as Password later, so the kind comes from the
    // function called. For AskFile the test sets it in the request.
    EXPECT_EQ(recorder.Requests()[0].kind, PromptKind::Integer);
    EXPECT_TRUE(recorder.Requests()[0].masked);
    EXPECT_EQ(recorder.Requests()[2].kind, PromptKind::SaveFile);
    EXPECT_EQ(recorder.Requests()[3].kind, PromptKind::Password);
    EXPECT_EQ(recorder.Requests()[4].kind, PromptKind::Password);
}

TEST(Prompts, ValueDialogMasksAndTakesOnlyIntegers)
{
    PromptRequest ask;
    ask.masked = true;
    auto dialog = qm::ui::MakeValueDialog(ask);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // The edit is still empty, and that is not an integer.
    EXPECT_FALSE(ok->isEnabled());
    // The lowest 32-bit value is accepted, while 2147483648 below is one above the highest and
    // disables OK again.
    edit->setText(QStringLiteral("-2147483648"));
    EXPECT_TRUE(ok->isEnabled());
    edit->setText(QStringLiteral("2147483648"));
    EXPECT_FALSE(ok->isEnabled());
    ask.masked = false;
    EXPECT_EQ(qm::ui::MakeValueDialog(ask)->findChild<QLineEdit*>(QStringLiteral("value"))->echoMode(),
              QLineEdit::Normal);
}

} // namespace
