// CScanHardwareDlg: shown at the end of an installation; 100 ms after it
// opens it runs the device rescan and closes itself.
#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

class CScanHardwareDlg : public QDialog {
public:
    explicit CScanHardwareDlg(std::function<void()> rescan, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTimer();

    std::function<void()> rescan_;
    QTimer timer_;
};
