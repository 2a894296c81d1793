// The dialog that waits for the controller to come back after a firmware
// update: it probes the COM port of the update's link every probe period
// and ends when the controller answers or, with a port, once the limit has
// passed (at the eighth probe with the standard times); without a port it
// waits for the user. Enter and Esc end it.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace qm::wexmoor {

struct WaitTiming {
    int probeMs = 5000;
    int dotsMs = 300;
    int limitMs = 30000;
    int probeTimeoutMs = 200;
};

class WaitResetDialog : public QDialog {
public:
    WaitResetDialog(QWidget* parent, int port, WaitTiming timing);

    bool Answered() const { return answered_; }
    int Probes() const { return probes_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnProbe();
    void OnDots();
    void Finish();

    int port_;
    WaitTiming timing_;
    int elapsedMs_ = 0;
    int dots_ = 0;
    int probes_ = 0;
    bool answered_ = false;
    QLabel* label_ = nullptr; // 1016
    QTimer* probe_ = nullptr;
    QTimer* dotsTimer_ = nullptr;
};

} // namespace qm::wexmoor
