// CMainFrame: the main window. It holds the command actions, the menu bar,
// the five toolbars, the status bar with the position and company panes,
// the dock at the right whose host the control panel fills, the splash, and
// the watch that closes the controller link when its port goes away.
// Its central widget is the drawing view, which is the document's view.
#pragma once

#include "document/document_ui.h"
#include "frame/command_actions.h"
#include "zentrac/zentrac.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class CTesselView;
class JobStarter;
class DialogHost;
class ViewCommands;
class ViewPrinting;
class DocFramework;
class KnifeOriginCommand;
class QDockWidget;
class QLabel;
class QSocketNotifier;
class QToolBar;
struct MachineDialogContext;

namespace machine {
class MachineLink;
}

namespace tools {
class ToolDialogs;
} // namespace tools

namespace qm {
class DeviceWatch;
class PortSetTracker;
} // namespace qm

// What a device change calls; tests count the calls.
struct DeviceChangeHooks {
    std::function<int(ControllerHandle)> checkConnect;
    std::function<int()> disconnect;
};
DeviceChangeHooks DefaultDeviceChangeHooks();

class CMainFrame : public QMainWindow, public DocumentView {
public:
    static constexpr int kDockWidth = 272;
    static constexpr int kDeviceSettleMs = 250;
    static constexpr int kSplashTickMs = 600;

    // programFolder holds title.ico and splash.bmp; no splash when started
    // with a job list.
    CMainFrame(DocFramework& framework, const std::string& programFolder, bool startedWithJobList);
    ~CMainFrame() override;

    CommandActions& Commands() { return commands_; }
    void UpdateCommandUi() { commands_.UpdateCommandUi(); }

    QToolBar* Toolbar(int toggleId) const;
    QDockWidget* Dock() const { return dock_; }
    // The empty widget inside the dock that the control panel fills.
    QWidget* ControlPanelHost() const { return panelHost_; }
    // Puts the control panel into the dock, in a scroll area.
    void InstallControlPanel(QWidget* panel);
    QLabel* PositionPane() const { return positionPane_; }
    QLabel* CompanyPane() const { return companyPane_; }
    QWidget* Splash() const { return splash_; }

    // "X=<x> Y=<y>" with two decimals and '.', whatever the locale.
    void SetPositionText(double x, double y);

    // The splash timer's tick: the first hides the splash, the next
    // activates the frame and stops the timer.
    void OnSplashTick();
    QTimer& SplashTimer() { return splashTimer_; }

    void SetDeviceChangeHooks(DeviceChangeHooks hooks) { deviceHooks_ = std::move(hooks); }
    // The device-change handler: checks the link and closes it when its
    // port is gone.
    void OnDeviceChange();

    void RefreshTitle();

    CTesselView& View() const { return *view_; }
    // The worker's starter for the view's jobs; null while there is none.
    void SetJobStarter(JobStarter* starter) { starter_ = starter; }
    // What the machine dialogs use; no link until the application has one.
    void SetMachineLink(machine::MachineLink* link, const std::string& configFolder);

    // DocumentView, passed on to the drawing view.
    void SelectPickTool() override;
    void FitTableToWindow() override;
    void Redraw() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BindFrameCommands();
    void BindViewCommands();
    void BuildMenus();
    void BuildToolbars();
    void BuildStatusBar();
    void BuildDock();
    void LoadPictures(const std::string& programFolder, bool startedWithJobList);
    void StartDeviceWatch();
    void OnDeviceEvents();
    void RefreshRecentFiles();

    DocFramework& framework_;
    CommandActions commands_;
    CTesselView* view_ = nullptr;
    JobStarter* starter_ = nullptr;
    std::unique_ptr<MachineDialogContext> machineDialogs_;
    std::unique_ptr<DialogHost> viewDialogs_;
    std::unique_ptr<tools::ToolDialogs> toolDialogs_; // the tools' dialogs (text, head position)
    std::unique_ptr<ViewCommands> viewCommands_;
    std::unique_ptr<ViewPrinting> printing_;
    std::unique_ptr<KnifeOriginCommand> knifeOrigin_;
    QDockWidget* dock_ = nullptr;
    QWidget* panelHost_ = nullptr;
    QLabel* positionPane_ = nullptr;
    QLabel* companyPane_ = nullptr;
    QPointer<QWidget> splash_;
    QTimer splashTimer_;
    bool splashClosed_ = false;

    std::unique_ptr<qm::DeviceWatch> deviceWatch_;
    std::unique_ptr<qm::PortSetTracker> portSet_;
    QSocketNotifier* deviceNotifier_ = nullptr;
    QTimer deviceSettle_;
    DeviceChangeHooks deviceHooks_;
};
