/*
 * Puts a modal window around a WaitSession, which decides when it closes. OnInitDialog opens the
 * session and starts the timer; each tick and each Cancel click then asks the session whether to
 * close, and refreshes the controls from its state if not. End is the way out: until it sets
 * ending_, close requests are ignored and key presses are swallowed.
 */
#include "work/wait_dlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Dialog(const CLanguageTable& table, const char* key)
{
    std::string text;
    table.GetDialogText(key, text);
    return QString::fromStdString(text);
}

QString Control(const CLanguageTable& table, const char* key)
{
    std::string text;
    table.GetControlText(key, text);
    return QString::fromStdString(text);
}

} // namespace

CWaitDlg::CWaitDlg(WaitSession& session, bool showBar, QWidget* parent)
    : TranslatedDialog(parent), session_(session), showBar_(showBar)
{
    setObjectName(QStringLiteral("dialog192"));
    setWindowTitle(QStringLiteral("CalculateDataTitle"));
    // CustomizeWindowHint drops the default title-bar buttons, so there is no close button;
    // closeEvent handles close requests that arrive another way.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    label_ = new QLabel(QStringLiteral("DoingMsg......."), this);
    label_->setObjectName(QStringLiteral("ctrl1122"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ctrl1180"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("ctrl1123"));
    cancel_->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel_);
    layout->addLayout(row);
    setMinimumWidth(320);
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { OnTick(); });
}

void CWaitDlg::OnInitDialog()
{
    // Open starts the job, so the values read from the session below describe that job.
    session_.Open();
    const bool download = session_.IsDownload();
    message_ = Dialog(Table(), download ? "WaitDlgDown" : "WaitDlgMsg");
    if (download)
        setWindowTitle(Control(Table(), "DownloadFile"));
    bar_->setVisible(showBar_ || download);
    cancel_->setEnabled(session_.CancelEnabled());
    Show(session_.Shown());
    timer_.start(WaitTimerMs(download));
}

void CWaitDlg::Show(const WaitTickState& state)
{
    QString text = message_;
    // With marks at 3 the message is followed by " * * *"; a download has 0 and shows the bare
    // message.
    for (int i = 0; i < state.marks; ++i)
        text += QStringLiteral(" *");
    label_->setText(text);
    bar_->setValue(state.bar);
}

void CWaitDlg::OnTick()
{
    if (ending_)
        return;
    if (session_.Tick()) {
        End();
        return;
    }
    cancel_->setEnabled(session_.CancelEnabled());
    Show(session_.Shown());
}

void CWaitDlg::OnCancel()
{
    // False while the job still has to stop: the dialog stays open and a later tick closes it.
    if (!ending_ && session_.Cancel()) {
        End();
        return;
    }
    cancel_->setEnabled(session_.CancelEnabled());
}

void CWaitDlg::End()
{
    // Set before done so that a close event is no longer ignored. The dialog code is Rejected even
    // after a finished job; the result stays in the session.
    ending_ = true;
    timer_.stop();
    done(QDialog::Rejected);
}

void CWaitDlg::closeEvent(QCloseEvent* event)
{
    if (!ending_)
        event->ignore();
}

void CWaitDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc do nothing.
    event->accept();
}

void QtWaitDialogHost::Run(WaitSession& session, bool showBar)
{
    CWaitDlg dialog(session, showBar);
    dialog.exec();
}
