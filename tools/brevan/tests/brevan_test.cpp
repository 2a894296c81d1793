// Brevan against the simulated controller on COM7 of a private COM folder.
#include "tool_fixture.h"

#include "brevan/brevan_dialog.h"
#include "brevan/brevan_texts.h"

#include "qtkit/screenshot.h"
#include "toolframe/about_dialog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

namespace {

using qm::brevan::BrevanDialog;

// Links the two protected codes to the password that opens them.
constexpr std::uint16_t kSettingsKind = 1;

// Copies raw bytes without decoding, so the byte 0xB0 in the sample text survives the comparison.
sim::Bytes AsBytes(const QByteArray& b) { return sim::Bytes(b.begin(), b.end()); }
QByteArray AsArray(const sim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Mixed line ends and one byte outside ASCII, as a controller may hold.
const QByteArray kControllerText("InFilterSet=2\r\nMaxSpeed1=1000\nPulseSet1=0\r\r\nUnit=\xB0\r\nSmoothUs=400\r\n");

// Gives each test a shown dialog and a simulated controller on port 7, with codes 1030 and 1031
// behind the password 1234. The port field starts at 1, so a test that links by port has to enter
// 7 first, while the automatic link finds it.
class Brevan : public tooltest::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        device_ = std::make_unique<tooltest::SimDevice>(folder_.path(), 7);
        device_->store.protect(1030, kSettingsKind);
        device_->store.protect(1031, kSettingsKind);
        device_->store.set_password(kSettingsKind, 1234);
        device_->store.set_factory_text(AsBytes(kControllerText));
        dialog_ = std::make_unique<BrevanDialog>();
        dialog_->show();
    }
    void TearDown() override
    {
        // The dialog goes first, so its link is closed while the simulated device still exists.
        dialog_.reset();
        device_.reset();
        ToolTest::TearDown();
    }
    void Click(int id) { dialog_->findChild<QPushButton*>(QStringLiteral("idc%1").arg(id))->click(); }
    QPlainTextEdit* Settings() { return dialog_->findChild<QPlainTextEdit*>(QStringLiteral("idc1008")); }
    // Returns an empty string when there was no message, since back() needs a list with an entry.
    QString LastMessage() const { return MessageTexts().isEmpty() ? QString() : MessageTexts().back(); }

    QTemporaryDir files_;
    std::unique_ptr<tooltest::SimDevice> device_;
    std::unique_ptr<BrevanDialog> dialog_;
};

// Takes one text through the whole round: automatic link, upload into the dialog, save, edit, save
// again, reopen and download. The answers are queued just before the click that asks for them, so
// their order matters.
TEST_F(Brevan, AutoLinkAsksOnceAndMovesTheTextByteForByte)
{
    prompts_.QueueAnswer(QStringLiteral("1234"));
    Click(1004);
    EXPECT_EQ(dialog_->findChild<QLineEdit*>(QStringLiteral("idc1000"))->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Brevan 厂商设置-链接成功"));
    ASSERT_EQ(prompts_.Requests().size(), 1u);
    EXPECT_EQ(prompts_.Requests()[0].caption, QStringLiteral("请输入厂商密码"));
    EXPECT_TRUE(prompts_.Requests()[0].masked);
    EXPECT_TRUE(MessageTexts().isEmpty());
    // The password must not reach the log pane.
    EXPECT_FALSE(dialog_->LogContents().contains(QStringLiteral("1234")));

    Click(1100);
    EXPECT_EQ(LastMessage(), QStringLiteral("文件上传成功"));
    // The sample has a bare LF, a CR CR LF and a byte outside ASCII. Equality shows that the text
    // is not rebuilt from the editor, which would lose such differences.
    EXPECT_EQ(dialog_->SettingsText(), kControllerText);

    // Unedited, saved and downloaded: the same bytes.
    const QString first = files_.filePath(QStringLiteral("first.ini"));
    prompts_.QueueAnswer(first);
    Click(1103);
    QFile saved(first);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kControllerText);
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Brevan 厂商设置 - ") + first);

    // An edited value, saved, reopened and downloaded: exactly that file.
    QTextCursor cursor(Settings()->document());
    // From this edit on the saved text has uniform line ends, so the inserted LF is expected as CR
    // LF and the CR CR LF has to be gone.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("CornerSet=0.130\n"));
    const QString second = files_.filePath(QStringLiteral("second.ini"));
    prompts_.QueueAnswer(second);
    Click(1103);
    // Emptying the editor makes sure that the text downloaded below came from the reopened file.
    Settings()->clear();
    prompts_.QueueAnswer(second);
    Click(1102);
    QFile edited(second);
    ASSERT_TRUE(edited.open(QIODevice::ReadOnly));
    const QByteArray expected = edited.readAll();
    EXPECT_TRUE(expected.endsWith("SmoothUs=400\r\nCornerSet=0.130\r\n") && !expected.contains("\r\r")) << expected.toStdString();
    Click(1101);
    EXPECT_EQ(LastMessage(), QStringLiteral("文件下载成功"));
    const auto commits = device_->store.commits();
    // One commit shows that the upload and the file actions wrote nothing to the controller.
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].code, 1030);
    EXPECT_EQ(AsArray(commits[0].data), expected);
    qm::ui::SaveScreenshot(*dialog_, QStringLiteral("brevan_main"));
    // One password, two saves and one open make four requests, so the download did not ask for the
    // password again.
    EXPECT_EQ(prompts_.Requests().size(), 4u);
    EXPECT_EQ(prompts_.Pending(), 0u);
}

// A wrong password costs access to the settings but not the link: the dialog stays linked, and the
// controller's protection then refuses the upload.
TEST_F(Brevan, WrongPasswordThenUploadIsProtected)
{
    prompts_.QueueAnswer(QStringLiteral("99"));
    Click(1004);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("密码错误")});
    EXPECT_TRUE(dialog_->Link().Linked());
    Click(1100);
    EXPECT_EQ(LastMessage(), QStringLiteral("此项功能有密码保护"));
    EXPECT_TRUE(dialog_->SettingsText().isEmpty());
}

// Cancelling is no error, so no message appears. The default text gives the download something to
// send, and the empty commit list shows that the controller took none of it.
TEST_F(Brevan, CancelledPasswordStaysLinkedWithoutIt)
{
    prompts_.QueueCancel();
    Click(1004);
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_TRUE(dialog_->Link().Linked());
    Click(1006);
    Click(1101);
    EXPECT_EQ(LastMessage(), QStringLiteral("此项功能有密码保护"));
    EXPECT_TRUE(device_->store.commits().empty());
}

TEST_F(Brevan, WithoutAPasswordThereIsNoPrompt)
{
    // The dialog tries 0 before it asks, so a controller whose password is 0 lets it in without a
    // prompt.
    device_->store.set_password(kSettingsKind, 0);
    Click(1001);
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Brevan 厂商设置-链接失败")); // edit 1000 holds 1
    dialog_->findChild<QLineEdit*>(QStringLiteral("idc1000"))->setText(QStringLiteral("7"));
    // Drops the message from the failed link, so the list checked at the end can hold the upload's
    // message alone.
    messages_.Clear();
    Click(1001);
    EXPECT_TRUE(prompts_.Requests().empty());
    Click(1100);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("文件上传成功")});
}

// The two directions differ without a link: an upload does nothing visible, while a download says
// that no controller is linked. Neither may send a request.
TEST_F(Brevan, NothingIsSentWhenNotLinked)
{
    Click(1100);
    EXPECT_TRUE(MessageTexts().isEmpty());
    Click(1101);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("没有链接到控制器")});
    EXPECT_TRUE(device_->controller.requests().empty());
}

// A text that fills the buffer exactly has no room for a closing zero, so its end must come from
// the length. One byte more has to fail and leave the earlier text as it was.
TEST_F(Brevan, UploadOfAFullBufferWithoutAZeroStaysInside)
{
    device_->store.set_password(kSettingsKind, 0);
    const sim::Bytes full(qm::brevan::kUploadCapacity, 'A');
    device_->store.set_factory_text(full);
    dialog_->findChild<QLineEdit*>(QStringLiteral("idc1000"))->setText(QStringLiteral("7"));
    Click(1001);
    Click(1100);
    EXPECT_EQ(LastMessage(), QStringLiteral("文件上传成功"));
    EXPECT_EQ(dialog_->SettingsText().size(), qsizetype{qm::brevan::kUploadCapacity});
    // The size alone would also fit a text with stray bytes, so the count checks that every
    // character is an A.
    EXPECT_EQ(dialog_->SettingsText().count('A'), qsizetype{qm::brevan::kUploadCapacity});

    sim::Bytes over = full;
    over.push_back('A');
    device_->store.set_factory_text(over);
    Click(1100);
    EXPECT_EQ(LastMessage(), QStringLiteral("文件上传失败"));
    EXPECT_EQ(dialog_->SettingsText().size(), qsizetype{qm::brevan::kUploadCapacity});
}

TEST_F(Brevan, UnpluggingIsSeenByTheWatch)
{
    device_->store.set_password(kSettingsKind, 0);
    dialog_->findChild<QLineEdit*>(QStringLiteral("idc1000"))->setText(QStringLiteral("7"));
    Click(1001);
    ASSERT_TRUE(dialog_->Link().Linked());
    device_->pty->unplug();
    // No click follows the unplugging, so the dialog has to notice the loss by itself and the test
    // waits for the title to change.
    EXPECT_TRUE(WaitFor([&] { return dialog_->windowTitle() == QStringLiteral("Brevan 厂商设置-链接出错"); }, 5000));
    EXPECT_FALSE(dialog_->Link().Linked());
}

// Breaks the link from inside the prompt, then answers with the right password. The dialog has to
// look at the link again after the prompt returns and drop the answer.
TEST_F(Brevan, LinkLostWhileThePasswordPromptIsUpSendsNoPassword)
{
    dialog_->findChild<QLineEdit*>(QStringLiteral("idc1000"))->setText(QStringLiteral("7"));
    qm::ui::SetPromptHandler([&](const qm::ui::PromptRequest&) -> std::optional<QString> {
        device_->pty->unplug();
        // Waits until the dialog has dropped the link, so the answer surely arrives after the
        // loss.
        WaitFor([&] { return !dialog_->Link().Linked(); }, 5000);
        return QStringLiteral("1234");
    });
    Click(1001);
    // The handler refers to this test's objects, so it is removed before they go away.
    qm::ui::SetPromptHandler({});
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Brevan 厂商设置-链接出错"));
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_EQ(device_->controller.count(1162), 1u); // the first try with 0 only
}

// Results 15 and 16 have their own text, the same in both directions. The other failures tried, 3,
// 18 and 100005, share the general failure text of their direction.
TEST(BrevanTexts, ResultMessages)
{
    struct Case {
        int result;
        const char* upload;
        const char* download;
    };
    for (const Case& c : {Case{0, "文件上传成功", "文件下载成功"}, Case{15, "控制器不支持", "控制器不支持"},
                          Case{16, "此项功能有密码保护", "此项功能有密码保护"},
                          Case{18, "文件上传失败", "文件下载失败"}, Case{3, "文件上传失败", "文件下载失败"},
                          Case{100005, "文件上传失败", "文件下载失败"}}) {
        EXPECT_EQ(qm::brevan::UploadMessage(c.result), QString::fromUtf8(c.upload)) << c.result;
        EXPECT_EQ(qm::brevan::DownloadMessage(c.result), QString::fromUtf8(c.download)) << c.result;
    }
}

} // namespace

namespace {

// Checks no values: it renders the main dialog, the About box and the password prompt for viewing.
// It needs no controller because nothing here links.
TEST(BrevanScreens, MainAboutAndPassword)
{
    BrevanDialog dialog;
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("idc1006"))->click();
    dialog.AppendLog(QStringLiteral("COM1 = /dev/ttyACM0: no such device (is the controller plugged in?)\n"));
    qm::ui::SaveScreenshot(dialog, QStringLiteral("brevan_default_text"));
    qm::tools::AboutDialog about(&dialog, qm::brevan::kAboutCaption, qm::brevan::kAboutText);
    about.show();
    qm::ui::SaveScreenshot(about, QStringLiteral("brevan_about"));
    qm::ui::PromptRequest ask;
    ask.caption = qm::brevan::kPasswordCaption;
    ask.label = qm::brevan::kPasswordCaption;
    ask.masked = true;
    ask.initial = QStringLiteral("1234");
    auto password = qm::ui::MakeValueDialog(ask);
    password->show();
    qm::ui::SaveScreenshot(*password, QStringLiteral("brevan_password"));
}

} // namespace
