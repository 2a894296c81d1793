/*
 * Moves factory settings text between a controller, a file and an editor. settingsText_ holds the
 * bytes that count: uploading, opening and making defaults replace it and call ShowSettings, while
 * downloading and saving first call TakeEditText to pull in edits. The editor's modified flag
 * decides whether its text or the kept bytes are used. The link belongs to ServiceDialog; the
 * overrides here supply the COM port, ask for the password after linking and poll the state,
 * closing a link that no longer answers.
 */
#include "brevan/brevan_dialog.h"

#include "brevan/brevan_texts.h"
#include "brevan/factory_settings_text.h"
#include "brevan/settings_file.h"

#include "qtkit/message_box.h"
#include "qtkit/prompts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace qm::brevan {

namespace {

qm::tools::ToolTexts Texts() { return {kTitlePrefix, kAboutEntry, kAboutCaption, kAboutText}; }

} // namespace

BrevanDialog::BrevanDialog(QWidget* parent) : ServiceDialog(Texts(), parent)
{
    portEdit_ = new QLineEdit(QStringLiteral("1"), this);
    portEdit_->setObjectName(QStringLiteral("idc1000"));
    settingsEdit_ = new QPlainTextEdit(this);
    settingsEdit_->setObjectName(QStringLiteral("idc1008"));
    settingsEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPushButton* quit = MakeButton(QStringLiteral("退出"), 2);
    QPushButton* upload = MakeButton(QStringLiteral("上传厂商设置"), 1100);
    QPushButton* download = MakeButton(QStringLiteral("下载厂商设置"), 1101);
    QPushButton* open = MakeButton(QStringLiteral("打开"), 1102);
    QPushButton* save = MakeButton(QStringLiteral("保存"), 1103);
    QPushButton* defaults = MakeButton(QStringLiteral("生成缺省设置"), 1006);
    QPushButton* autoLink = MakeButton(QStringLiteral("自动链接"), 1004);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(upload, &QPushButton::clicked, this, &BrevanDialog::OnUploadFactorySetting);
    connect(download, &QPushButton::clicked, this, &BrevanDialog::OnDownloadFactorySetting);
    connect(open, &QPushButton::clicked, this, &BrevanDialog::OnOpenSettingFile);
    connect(save, &QPushButton::clicked, this, &BrevanDialog::OnSaveSettingFile);
    connect(defaults, &QPushButton::clicked, this, &BrevanDialog::OnMakeDefaultSetting);
    connect(autoLink, &QPushButton::clicked, this, &BrevanDialog::OnAutoLink);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("COM"), this), 0, 0);
    grid->addWidget(portEdit_, 0, 1);
    // linkCom_, ipEdit_, linkEth_, closeLink_ and logPane_ come from ServiceDialog; this dialog
    // just places them in its grid.
    grid->addWidget(linkCom_, 0, 2);
    grid->addWidget(autoLink, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("IP"), this), 1, 0);
    grid->addWidget(ipEdit_, 1, 1);
    grid->addWidget(linkEth_, 1, 2);
    grid->addWidget(closeLink_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("文件"), this), 2, 0);
    grid->addWidget(settingsEdit_, 2, 1, 1, 3);
    auto* row = new QHBoxLayout;
    for (QPushButton* button : {upload, download, open, save, defaults, quit})
        row->addWidget(button);
    grid->addLayout(row, 3, 0, 1, 4);
    grid->addWidget(logPane_, 4, 0, 1, 4);
    grid->setRowStretch(2, 3);
    grid->setRowStretch(4, 1);
    resize(640, 560);
    StartTimer();
}

void BrevanDialog::Message(const QString& text) { qm::ui::ShowInfo(this, text, QStringLiteral("Brevan")); }

bool BrevanDialog::ComPortToLink(int& port)
{
    port = portEdit_->text().trimmed().toInt(); // not a number: 0, which no port has
    return true;
}

// Tries password 0 first and prompts only when the controller refuses it. A cancelled prompt or a
// wrong password does not close the link; the wrong one also brings a message.
void BrevanDialog::AfterLink()
{
    if (QMXEnterSetPassword(Link().Handle(), 0) == 0)
        return;
    qm::ui::PromptRequest ask;
    ask.parent = this;
    ask.caption = kPasswordCaption;
    ask.label = kPasswordCaption;
    ask.initial = QStringLiteral("0");
    ask.masked = true;
    const std::optional<int> password = qm::ui::AskInteger(ask);
    // The watch may have closed the link while the prompt was up.
    if (!password || !Link().Linked())
        return;
    if (QMXEnterSetPassword(Link().Handle(), *password) != 0)
        Message(kWrongPassword);
}

void BrevanDialog::OnAutoLink()
{
    // A COM link would keep its port busy during the probe, so the link is closed first. It stays
    // closed when no port is found.
    Link().Close();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<int> ports = qm::tools::ProbeComPorts(true);
    QApplication::restoreOverrideCursor();
    if (ports.empty()) {
        Message(qm::tools::kLinkFailedText);
        return;
    }
    // Only the first port found is used. It goes through the edit field because ComPortToLink
    // reads the number from there.
    portEdit_->setText(QString::number(ports.front()));
    OnLinkCom();
}

void BrevanDialog::OnTimer()
{
    if (!Link().Linked())
        return;
    unsigned char state = 0;
    if (QMXGetState(Link().Handle(), &state) != 0) {
        SetTitleSuffix(kLinkLost);
        // Once closed, the check at the top ends later polls early, so a lost link is handled
        // once.
        Link().Close();
    }
}

// Latin-1 maps each byte to one character, so any byte can be shown. Clearing the modified flag
// marks settingsText_ as the valid copy until the user types.
void BrevanDialog::ShowSettings()
{
    settingsEdit_->setPlainText(QString::fromLatin1(settingsText_));
    settingsEdit_->document()->setModified(false);
}

void BrevanDialog::TakeEditText()
{
    // toPlainText() gives bare LF line ends, so taking back unedited text would rewrite a file
    // that uses LF. Without edits the kept bytes therefore stay as they are.
    if (!settingsEdit_->document()->isModified())
        return;
    QString text = settingsEdit_->toPlainText();
    // Once edited, every line end becomes CR LF: "a=1\nb=2" is stored as "a=1\r\nb=2". The flag
    // stays set, and a repeated call gives the same bytes because it starts again from the editor.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    settingsText_ = text.toLatin1();
}

void BrevanDialog::OnUploadFactorySetting()
{
    if (!Link().Linked())
        return;
    std::vector<char> buffer;
    try {
        buffer.assign(kUploadCapacity, 0);
    } catch (const std::bad_alloc&) {
        // Without memory for the full 1 MiB buffer the upload ends with no message and the present
        // text is kept.
        return;
    }
    std::uint32_t size = 0;
    const int rc = QMXUpFactorySettingToMem(Link().Handle(), buffer.data(), kUploadCapacity, &size);
    if (rc == 0) {
        // The reported size is capped at the buffer, and the text ends at the first zero byte
        // within it. With size 100 and a zero at offset 80, 80 bytes are kept; with no zero, all
        // 100.
        const std::size_t received = std::min<std::size_t>(size, buffer.size());
        const char* zero = static_cast<const char*>(std::memchr(buffer.data(), 0, received));
        const std::size_t length = zero != nullptr ? static_cast<std::size_t>(zero - buffer.data()) : received;
        settingsText_ = QByteArray(buffer.data(), static_cast<qsizetype>(length));
        ShowSettings();
    }
    // Reached on failure too; the old text and the editor are then unchanged.
    Message(UploadMessage(rc));
}

void BrevanDialog::OnDownloadFactorySetting()
{
    if (!Link().Linked()) {
        Message(kNotLinked);
        return;
    }
    // Must come before the call below, or edits still in the box would not be sent.
    TakeEditText();
    const int rc = QMXDownMemFactorySetting(Link().Handle(), settingsText_.constData(),
                                            static_cast<std::uint32_t>(settingsText_.size()));
    Message(DownloadMessage(rc));
}

qm::ui::PromptRequest BrevanDialog::FilePrompt(qm::ui::PromptKind kind)
{
    qm::ui::PromptRequest ask;
    ask.kind = kind;
    ask.parent = this;
    ask.filter = kFileFilter;
    ask.defaultSuffix = QStringLiteral("ini");
    ask.confirmOverwrite = true;
    return ask;
}

void BrevanDialog::ShowFileTitle() { setWindowTitle(kTitlePrefix + kFileTitle + settingsFilePath_); }

void BrevanDialog::OnOpenSettingFile()
{
    if (const std::optional<QString> path = qm::ui::AskFile(FilePrompt(qm::ui::PromptKind::OpenFile))) {
        settingsFilePath_ = *path;
        std::string bytes;
        if (!ReadSettingsFile(path->toStdString(), bytes)) {
            Message(kOpenFailed);
            return;
        }
        settingsText_ = QByteArray::fromStdString(bytes);
        ShowSettings();
    }
    // Also runs after a cancelled prompt, with the path unchanged; a failed read returns before
    // it.
    ShowFileTitle();
}

void BrevanDialog::OnSaveSettingFile()
{
    if (const std::optional<QString> path = qm::ui::AskFile(FilePrompt(qm::ui::PromptKind::SaveFile))) {
        // Taken only after a path was chosen, so a cancelled save leaves settingsText_ alone.
        TakeEditText();
        settingsFilePath_ = *path;
        if (!SaveSettingsFile(path->toStdString(), settingsText_.toStdString())) {
            Message(kSaveFailed);
            return;
        }
        // Shows the saved bytes and clears the modified flag. A failed save returns earlier, so
        // the edits stay marked and are taken again next time.
        ShowSettings();
    }
    ShowFileTitle();
}

// Needs no link and replaces whatever the editor holds. The file path and title stay, and nothing
// is written or sent until the user asks for it.
void BrevanDialog::OnMakeDefaultSetting()
{
    settingsText_ = QByteArray::fromStdString(DefaultFactorySettingsText());
    ShowSettings();
}

} // namespace qm::brevan
