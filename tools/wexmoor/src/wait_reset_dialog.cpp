/*
 * Two timers drive the dialog: one probes the port and decides when to end, the other animates the
 * text. Both exits, a probe and a key, go through Finish, which stops the timers before accepting,
 * so the caller learns the outcome from Answered() and not from the dialog's result.
 */
#include "wexmoor/wait_reset_dialog.h"

#include "wexmoor/wexmoor_texts.h"

#include "zentrac/zentrac.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace qm::wexmoor {

WaitResetDialog::WaitResetDialog(QWidget* parent, int port, WaitTiming timing)
    : QDialog(parent), port_(port), timing_(timing)
{
    setObjectName(QStringLiteral("idd130"));
    setWindowTitle(kWaitCaption);
    label_ = new QLabel(kWaitText, this);
    label_->setObjectName(QStringLiteral("idc1016"));
    // Reserves room for more dots than are shown, so the dialog keeps its width while they change.
    label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(kWaitText + QStringLiteral("......")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    probe_ = new QTimer(this);
    dotsTimer_ = new QTimer(this);
    connect(probe_, &QTimer::timeout, this, &WaitResetDialog::OnProbe);
    connect(dotsTimer_, &QTimer::timeout, this, &WaitResetDialog::OnDots);
    probe_->start(timing_.probeMs);
    dotsTimer_->start(timing_.dotsMs);
}

void WaitResetDialog::OnProbe()
{
    if (port_ >= 0) {
        ++probes_;
        ControllerHandle handle = nullptr;
        answered_ = QMXPeakCom(port_, timing_.probeTimeoutMs, &handle) == 0;
        // The probe only asks whether the controller is back; its link is not kept.
        if (answered_)
            QMXClose(handle);
        if (answered_ || elapsedMs_ > timing_.limitMs)
            Finish();
    }
    // Added after the check, so probe n sees (n - 1) periods. With 5000 and 30000 the seventh sees
    // 30000, which is not over the limit, and the eighth sees 35000 and ends the wait.
    elapsedMs_ += timing_.probeMs;
}

void WaitResetDialog::OnDots()
{
    label_->setText(kWaitText + QString(dots_, QLatin1Char('.')));
    // Cycles through 0, 1, 2, 3 and back to 0.
    dots_ = (dots_ + 1) % 4;
}

void WaitResetDialog::Finish()
{
    probe_->stop();
    dotsTimer_->stop();
    accept();
}

void WaitResetDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Finish();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace qm::wexmoor
