// CWaitDlg: the modal wait dialog in front of a job. A moving marker and a
// progress bar; Cancel only for the jobs that offer it. Enter, Esc and the
// window's close do nothing, and there is no close button: the dialog ends
// when its session says so.
#pragma once

#include "qtkit/translated_dialog.h"
#include "workthread/job_starter.h"
#include "workthread/wait_session.h"

#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

class CWaitDlg : public qm::ui::TranslatedDialog {
public:
    CWaitDlg(WaitSession& session, bool showBar, QWidget* parent = nullptr);

    QLabel* Label() const { return label_; }
    QProgressBar* Bar() const { return bar_; }
    QPushButton* CancelButton() const { return cancel_; }
    QTimer& Timer() { return timer_; }

    // One tick of timer 1.
    void OnTick();

    void reject() override {}
    void accept() override {}

protected:
    void OnInitDialog() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnCancel();
    void Show(const WaitTickState& state);
    void End();

    WaitSession& session_;
    bool showBar_;
    QString message_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer timer_;
    bool ending_ = false;
};

// The wait dialog as the job starter's host: one modal CWaitDlg per job.
class QtWaitDialogHost final : public WaitDialogHost {
public:
    void Run(WaitSession& session, bool showBar) override;
};
