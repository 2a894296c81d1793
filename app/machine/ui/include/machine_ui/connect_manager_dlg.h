// The connect manager: the COM ports, which one holds the controller and
// under which name; Connect, FindDevice, Disconnect. Every link call runs
// on the executor; the buttons are disabled until its result is in.
#pragma once

#include <functional>

#include "machine_ui/machine_link.h"
#include "dialogs/keyed_dialog.h"

class QComboBox;
class QPushButton;

namespace qm::ui {
class DialogRunner;
}

namespace machine {

class CConnectManagerDlg : public qm::ui::KeyedDialog {
public:
    static constexpr int kResourceId = 213;
    static constexpr int kPortList = 1178;
    static constexpr int kConnect = 1061;
    static constexpr int kFindDevice = 1062;
    static constexpr int kDisconnect = 1063;
    static constexpr int kCancel = 2;

    // Messages are shown through runner (the program's by default).
    explicit CConnectManagerDlg(MachineLink& link, QWidget* parent = nullptr, qm::ui::DialogRunner* runner = nullptr);
    ~CConnectManagerDlg() override;

    // Called after each action, for the panel's state text.
    void SetStateChanged(std::function<void()> stateChanged) { stateChanged_ = std::move(stateChanged); }

    void FillPortList();
    void OnConnect();
    void OnFindDevice();
    void OnDisconnect();
    // True while a link call of the dialog is running.
    bool Waiting() const { return waiting_; }

protected:
    void OnInitDialog() override;

private:
    // Runs work on the executor; then done, a refill and the panel's update.
    void RunAction(std::function<ConnectResult()> work, std::function<void(const ConnectResult&)> done);
    void SetWaiting(bool waiting);

    MachineLink& link_;
    qm::ui::DialogRunner& runner_;
    QComboBox* ports_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* disconnect_ = nullptr;
    std::function<void()> stateChanged_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int listener_ = 0;
    bool waiting_ = false;
};

} // namespace machine
