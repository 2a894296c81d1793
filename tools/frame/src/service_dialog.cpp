/*
 * Runs the common part of a service tool's dialog: it builds the controls, opens and closes the
 * link and shows the outcome in the title. Both link actions end the same way, either logging and
 * reporting the error or setting the title and calling AfterLink. Log text is kept in one LogText
 * and copied from there to the pane. A derived dialog supplies the COM port, and its OnTimer runs
 * only once StartTimer has been called.
 */
#include "toolframe/service_dialog.h"

#include "toolframe/about_dialog.h"
#include "toolframe/trace.h"

#include "qtkit/message_box.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>

Q_LOGGING_CATEGORY(lcToolTrace, "tools.trace")

namespace qm::tools {

namespace {

constexpr int kTimerMs = 500;
constexpr int kTraceBuffer = 2048;
constexpr int kIpLimit = 255;

QString Format(const char* format, va_list args)
{
    // Holds 2047 bytes and the closing zero, so a longer message is cut off there.
    char buffer[kTraceBuffer];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return QString::fromUtf8(buffer);
}

} // namespace

ServiceDialog::ServiceDialog(const ToolTexts& texts, QWidget* parent) : QDialog(parent), texts_(texts)
{
    setObjectName(QStringLiteral("idd102"));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    ipEdit_ = new QLineEdit(kDefaultControllerAddress, this);
    ipEdit_->setObjectName(QStringLiteral("idc1002"));
    ipEdit_->setMaxLength(kIpLimit);
    linkCom_ = MakeButton(QStringLiteral("链接"), 1001);
    linkEth_ = MakeButton(QStringLiteral("链接"), 1003);
    closeLink_ = MakeButton(QStringLiteral("关闭链接"), 1005);
    logPane_ = new QPlainTextEdit(this);
    logPane_->setObjectName(QStringLiteral("idc1010"));
    logPane_->setReadOnly(true);
    connect(linkCom_, &QPushButton::clicked, this, &ServiceDialog::OnLinkCom);
    connect(linkEth_, &QPushButton::clicked, this, &ServiceDialog::OnLinkEth);
    connect(closeLink_, &QPushButton::clicked, this, &ServiceDialog::OnCloseLink);

    about_ = new QAction(texts_.aboutEntry, this);
    about_->setShortcut(QKeySequence(Qt::Key_F1));
    about_->setShortcutContext(Qt::WindowShortcut);
    connect(about_, &QAction::triggered, this, &ServiceDialog::OnAbout);
    addAction(about_);
    // The context menu is made from the dialog's actions, so adding the About action once serves
    // both F1 and the menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    SetTitleSuffix(kNotLinked);
    if (::geteuid() == 0)
        AppendLog(QStringLiteral("Running as root is not needed: give the user access to the port "
                                 "(group dialout, or the device rule Setup installs).\n"));
}

ServiceDialog::~ServiceDialog() = default;

// Call it once: a second call would leave the first timer running, and OnTimer would come twice as
// often.
void ServiceDialog::StartTimer()
{
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { OnTimer(); });
    timer_->start(kTimerMs);
}

QPushButton* ServiceDialog::MakeButton(const QString& text, int id)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("idc%1").arg(id));
    // Qt makes push buttons in a dialog auto-default, so this has to be switched off by hand.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void ServiceDialog::SetTitleSuffix(const QString& suffix) { setWindowTitle(texts_.prefix + suffix); }

void ServiceDialog::AppendLog(const QString& text)
{
    log_.Append(text);
    // The whole text is set again because Append may have dropped the old part. That moves the
    // view to the top, so the next line scrolls back to the end.
    logPane_->setPlainText(log_.Text());
    logPane_->verticalScrollBar()->setValue(logPane_->verticalScrollBar()->maximum());
}

void ServiceDialog::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = Format(format, args);
    va_end(args);
    AppendLog(text);
}

void ServiceDialog::TraceMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = Format(format, args);
    va_end(args);
    // The text goes through "%s" because it may itself contain percent signs.
    qCInfo(lcToolTrace, "%s", qUtf8Printable(text));
    // The dialog's own thread can append at once. From another thread the call is queued with its
    // own copy of the text, and Qt discards it if the dialog is destroyed first.
    if (QThread::currentThread() == thread())
        AppendLog(text);
    else
        QMetaObject::invokeMethod(this, [this, text] { AppendLog(text); }, Qt::QueuedConnection);
}

void ServiceDialog::LinkFailed()
{
    // The message box takes the title as it was before the failure, so the suffix changes
    // afterwards.
    qm::ui::ShowInfo(this, kLinkFailedText, windowTitle());
    SetTitleSuffix(kLinkFailed);
}

void ServiceDialog::OnLinkCom()
{
    // Closing first frees the port this dialog may hold before ComPortToLink looks for one.
    link_.Close();
    int port = 0;
    if (!ComPortToLink(port))
        return;
    const int rc = link_.OpenCom(port);
    if (rc != 0) {
        Log("%s\n", DescribeComFailure(port, rc).c_str());
        LinkFailed();
        return;
    }
    SetTitleSuffix(kLinkOk);
    AfterLink();
}

void ServiceDialog::OnLinkEth()
{
    const QByteArray address = ipEdit_->text().left(kIpLimit).toLatin1();
    const int rc = link_.OpenEth(address.toStdString());
    if (rc != 0) {
        Log("%s: link error %d\n", address.constData(), rc);
        LinkFailed();
        return;
    }
    SetTitleSuffix(kLinkOk);
    AfterLink();
}

void ServiceDialog::OnCloseLink()
{
    // Without a link the title stays, so an earlier failure remains visible.
    if (!link_.Linked())
        return;
    link_.Close();
    SetTitleSuffix(kNotLinked);
}

void ServiceDialog::OnAbout()
{
    AboutDialog about(this, texts_.aboutCaption, texts_.aboutText);
    about.exec();
}

void ServiceDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter stops here, while other keys such as Escape keep their usual effect in QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qm::tools
