// The work control panel in the main window's dock: the layer list, jog,
// homing and laser test, run box and clip box, Start, Pause and Stop, and
// the controller's state, polled every 900 ms. It connects by itself 2000 ms
// after it is made. Every link call runs on the link executor; the panel
// only posts work and shows results, so it never waits on the controller.
//
// Hold-to-act: a jog or laser press reads the state first (nothing while the
// machine runs or the state cannot be read); the release, and every event
// that could swallow it (deactivation, hiding, destruction, a modal box, the
// link's loss), stops what the press started without asking first.
#pragma once

#include "dialogs/cell_list_ctrl.h"
#include "machine/status_poll.h"
#include "machine_ui/machine_link.h"
#include "machine_ui/panel_dialogs.h"
#include "panel/layer_rows.h"
#include "services/document_hooks.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace machine {

class ControlPanel : public QWidget, public CControlPanelDlg, public qm::ui::ICellListOwner {
public:
    static constexpr int kResourceId = 154;
    static constexpr int kPollMs = 900;
    static constexpr int kAutoConnectMs = 2000;
    // Controls.
    static constexpr int kLayerList = 1002;
    static constexpr int kUpMove = 1000, kDownMove = 1001, kAll = 1003;
    static constexpr int kXMinus = 1044, kXPlus = 1047, kYPlus = 1048, kYMinus = 1046;
    static constexpr int kZPlus = 1051, kZMinus = 1050, kUPlus = 1056, kUMinus = 1063;
    static constexpr int kDatumXY = 1045, kDatumZ = 1049, kDatumU = 1062;
    static constexpr int kSlower = 1161, kStep = 1052, kImmediate = 1022;
    static constexpr int kStepLength = 1017, kPower = 1018, kTimes = 1020, kDelay = 1021;
    static constexpr int kLaser = 1053, kRunBox = 1054, kClipBox = 1055;
    static constexpr int kStart = 1057, kPause = 1058, kStop = 1059, kDownload = 1060;
    static constexpr int kFeed = 1160, kConnectManager = 1061, kStateText = 1179;

    // startTimers false leaves the poll and the automatic connection to
    // the caller (tests tick by hand).
    ControlPanel(MachineLink& link, PanelDialogs& dialogs, QWidget* parent = nullptr, bool startTimers = true);
    ~ControlPanel() override;

    void SetViewRedraw(std::function<void()> redraw) { redrawView_ = std::move(redraw); }

    // CControlPanelDlg: coalesced to one refresh per turn of the event
    // loop, and held while a job runs.
    void RefreshLayerList() override;
    // The refresh at once, marking the document modified.
    void RefreshNow();
    // The rows anew, without the mark.
    void RefreshRows();
    void ShowAllLayers();
    // One poll tick: posts the state read unless one is under way or the
    // link is busy.
    void UpdateMachineState();
    void AutoConnect();
    void ShowAxisButtons();
    void SavePanelSettings();
    // Stops a held jog or laser.
    void StopHolds();

    // The buttons' actions.
    void PressJog(int id);
    void ReleaseJog(int id);
    void PressLaser();
    void ReleaseLaser();
    void OnDatum(int id);
    void OnStart();
    void OnPause();
    void OnStop();
    void OnRunBox();
    void OnClipBox();
    void OnDownload();
    void OnFeed();
    void OnConnectManager();
    void OnUpMove();
    void OnDownMove();
    void OnAll();
    void OpenWorkParams(int row);

    QString StateText() const;
    bool PollInFlight() const { return pollInFlight_; }
    const panel::LayerRows& Rows() const { return rows_; }
    qm::ui::CCellListCtrl& List() { return *list_; }
    QTimer& PollTimer() { return pollTimer_; }
    QTimer& AutoConnectTimer() { return connectTimer_; }

    // ICellListOwner
    void GetCellInfo(qm::CListCellInfo& info) override;
    void CellClicked(const qm::ListCellHit& hit) override;
    void EndLabelEdit(int item, int subItem, const QString* text) override;
    void CellDoubleClicked(const qm::ListCellHit& hit) override;
    void CellRightClicked(const qm::ListCellHit& hit) override;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Holds;
    void Build();
    void BuildList();
    void LoadPanelSettings();
    QPushButton* Button(int id) const;
    bool CanUseLink() const;
    // Runs work on the executor when the link may be used; done(result) on
    // the UI thread while the panel lives.
    template <typename Work, typename Done>
    void RunOnLink(Work work, Done done);
    void PostOnLink(std::function<void()> work);
    void ApplyPoll(const PollReport& report);
    void ShowMessageKey(const char* key);
    void LinkChanged();
    int SelectedRow() const;
    void SelectRow(int row);
    void RedrawView();

    MachineLink& link_;
    PanelDialogs& dialogs_;
    std::shared_ptr<StatusPoll> poll_;
    std::shared_ptr<Holds> holds_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool pollInFlight_ = false;
    bool laserHeld_ = false;
    std::atomic<bool> refreshPending_{false};
    QTimer pollTimer_;
    QTimer connectTimer_;
    panel::LayerRows rows_;
    panel::LayerTexts texts_;
    qm::ui::CCellListCtrl* list_ = nullptr;
    QLabel* state_ = nullptr;
    QCheckBox* slower_ = nullptr;
    QCheckBox* step_ = nullptr;
    QCheckBox* immediate_ = nullptr;
    QLineEdit* stepLength_ = nullptr;
    QLineEdit* power_ = nullptr;
    QLineEdit* times_ = nullptr;
    QLineEdit* delay_ = nullptr;
    std::map<int, QPushButton*> buttons_;
    QPointer<QWidget> watchedWindow_;
    std::function<void()> redrawView_;
    int listener_ = 0;
};

} // namespace machine
