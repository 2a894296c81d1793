// Wexmoor's main dialog: picks a controller from the COM ports that
// answer (or an IP address), shows its identity, and downloads a firmware
// file on a thread while a progress bar follows, then waits for the
// controller's restart. While a download runs, close and Esc are refused
// and the other buttons are disabled.
#pragma once

#include "wexmoor/firmware_download.h"
#include "wexmoor/wait_reset_dialog.h"

#include "toolframe/service_dialog.h"

class QComboBox;
class QLabel;
class QProgressBar;

namespace qm::wexmoor {

class WexmoorDialog : public qm::tools::ServiceDialog {
    Q_OBJECT
public:
    explicit WexmoorDialog(WaitTiming timing = {}, QWidget* parent = nullptr);

    int LinkedComPort() const { return linkedComPort_; }
    bool UpdateBusy() const { return download_.Busy(); }
    // Probes of the last wait for the restart.
    int LastWaitProbes() const { return lastWaitProbes_; }

public slots:
    void OnStartUpdate();
    void OnBrowseFile();
    void OnRefreshDevices();

protected:
    bool ComPortToLink(int& port) override;
    void AfterLink() override;
    void OnTimer() override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillDevices();
    void SetBusy(bool busy);
    void Report(int result);
    void Hint(const QString& text);

    WaitTiming timing_;
    FirmwareDownload download_;
    int linkedComPort_ = -1;
    int updatePort_ = -1;
    int lastWaitProbes_ = 0;
    QComboBox* devices_ = nullptr;     // 1014
    QPushButton* start_ = nullptr;     // 1007
    QLineEdit* path_ = nullptr;        // 1008
    QPushButton* browse_ = nullptr;    // 1009
    QProgressBar* progress_ = nullptr; // 1011
    QLabel* version_ = nullptr;        // 1012
    QLabel* hardware_ = nullptr;       // 1013
    QLabel* serial_ = nullptr;         // 1015
    QPushButton* refresh_ = nullptr;   // 1017
};

} // namespace qm::wexmoor
