/*
 * Builds the main window around the tessel view and ties toolbars, menus, dock and status bar to
 * one set of command actions. The constructor makes the bars and the dock, binds handlers and
 * update rules to the actions, then connects the document framework, which calls back for title
 * and recent files. User input, view changes and finished view commands schedule a refresh of the
 * command states. The job starter and the machine link arrive after construction, so the handlers
 * read them when they run.
 */
#include "frame/main_frame.h"
#include "array_editing_dialogs.h"
#include "workthread/model_freeze.h"

#include "check_view_dialogs.h"

#include "frame/command_ids.h"
#include "frame/command_table.h"
#include "frame/doc_framework.h"
#include "frame/program_tool_dialogs.h"
#include "frame/knife_origin_command.h"
#include "frame/toolbar_icons.h"
#include "frame/ui_text.h"
#include "language/language_table.h"
#include "machine/controller_connection.h"
#include "machine_dialogs.h"
#include "platform/device_watch.h"
#include "profile/number_text.h"
#include "view/tessel_view.h"
#include "view/view_commands.h"
#include "workthread/job_starter.h"
#include "view/view_printing.h"
#include "view/work_time_estimate.h"
#include "qtkit/message_box.h"
#include "set_orders_opener.h"
#include "shape/shape_list.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// Toolbars not named here start at the top. BuildToolbars also limits the layers bar to the bottom
// area, so the two places must agree.
Qt::ToolBarArea StartArea(int toggleId)
{
    switch (toggleId) {
    case cmd::kEditBar: return Qt::LeftToolBarArea;
    case cmd::kAlignBar:
    case cmd::kLayersBar: return Qt::BottomToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

// The program's dialogs for the view's commands; the work-time estimate is
// shown in a box.
class ProgramViewDialogs final : public NoDialogs {
public:
    ProgramViewDialogs(QWidget* parent, const MachineDialogContext& machine) : parent_(parent), machine_(machine) {}

    // Tells which commands have a dialog here. SetOrders counts only once UseSetOrders has handed
    // over an opener, and OpenSetOrders relies on that opener.
    bool Offers(Dialog dialog) const override
    {
        return dialog == Dialog::ExportPath || dialog == Dialog::MachineOptions || qm::ui::OffersArrayEditingDialog(dialog) ||
               OffersCheckViewDialog(dialog) || (dialog == Dialog::SetOrders && setOrders_ != nullptr);
    }

    // The array and editing dialogs: CSizeDlg, CArrayCopysDlg, CRotateObjectDlg,
    // CCurveSmoothDlg, CAddOffsetLineDlg, CArrayParamDlg and CMoveDataDlg.
    std::optional<SizeValues> AskSize(const SizeValues& current) override { return qm::ui::AskSizeDialog(parent_, current); }
    std::optional<ArrayCopyValues> AskArrayCopies() override { return qm::ui::AskArrayCopiesDialog(parent_); }
    std::optional<double> AskRotation() override { return qm::ui::AskRotationDialog(parent_); }
    bool AskSmoothLevel() override { return qm::ui::AskSmoothLevelDialog(parent_); }
    std::optional<OffsetLineValues> AskOffsetLine() override { return qm::ui::AskOffsetLineDialog(parent_); }
    void OpenArrayOutput() override { qm::ui::OpenArrayOutputDialog(parent_); }
    int OpenMoveData(int anchor) override { return qm::ui::OpenMoveDataDialog(parent_, anchor); }

    // The set-orders dialog (the SetOrders command; the set-orders tool
    // reaches it through the tools' dialogs).
    void UseSetOrders(std::unique_ptr<SetOrdersOpener> opener) { setOrders_ = std::move(opener); }
    SetOrdersOpener* SetOrders() const { return setOrders_.get(); }
    void OpenSetOrders() override { setOrders_->Open(); }

    std::optional<std::string> AskExportPath() override
    {
        // Qt asks before a file is overwritten; no extension is added.
        const QString path = QFileDialog::getSaveFileName(parent_, QString(), QString(),
                                                          QStringLiteral("PLT-HPGL Plotter File (*.plt)"));
        if (path.isEmpty())
            return std::nullopt;
        return path.toStdString();
    }

    // Maps a message key to an error box. The key must not be null, and a key that neither test
    // knows shows nothing.
    void ShowMessage(const char* key) override
    {
        if (std::string_view(key) == "ExportFailed")
            ShowError(parent_, QStringLiteral("The PLT file could not be written."));
        else if (qm::ui::IsArrayEditingMessage(key))
            ShowError(parent_, DialogText(key));
    }

    void ShowWorkTime(double seconds, const std::vector<int>& skippedLayers) override
    {
        QString text = ControlText("SimulateTime") + QString::fromStdString(WorkTimeClockText(seconds));
        // Slots count from 0 and the text from 1: slot 0 is reported as Layer 1.
        for (int slot : skippedLayers)
            text += QStringLiteral("\n") + QStringLiteral("Layer %1: speed, acceleration or line step is not usable").arg(slot + 1);
        qm::ui::ShowInfo(parent_, text, InfoText("SoftTitle"));
    }

    // Unite lines, data check, simulation speed and image net.
    std::optional<float> AskUniteLines() override { return AskUniteTolerance(parent_); }
    void OpenDataCheck(const std::function<std::optional<int>()>& check) override
    {
        OpenDataCheckDialog(parent_, check);
    }
    void AskSimulateSpeed() override { AskSimulationSpeed(parent_); }
    bool AskImageNet() override { return AskImageNetSettings(parent_); }

    // Machine options (CMachineOptionsDlg).
    void RunMachineOptions() override { RunMachineOptionsDialog(parent_, machine_); }

private:
    QWidget* parent_;
    // Held by reference: the frame fills in link and folder through SetMachineLink after this
    // object is made, and RunMachineOptions then sees them.
    const MachineDialogContext& machine_;
    std::unique_ptr<SetOrdersOpener> setOrders_;
};

// Schedules the command update after user input anywhere in the program.
class InputWatcher final : public QObject {
public:
    InputWatcher(CommandActions& commands, QObject* parent) : QObject(parent), commands_(commands) {}

    // The event is only observed: the base class returns false, so it goes on to its receiver. The
    // refresh is scheduled and not run here, because the receiver has not handled the event yet.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::FocusIn:
            commands_.ScheduleUpdate();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CommandActions& commands_;
};

} // namespace

// The hooks used until others are set: a nonzero result from the first makes OnDeviceChange call
// the second.
DeviceChangeHooks DefaultDeviceChangeHooks()
{
    return DeviceChangeHooks{[](ControllerHandle handle) { return QMXCheckConnect(handle); },
                             [] { return DisconnectController(); }};
}

CMainFrame::CMainFrame(DocFramework& framework, const std::string& programFolder, bool startedWithJobList)
    : framework_(framework), commands_(*this), deviceHooks_(DefaultDeviceChangeHooks())
{
    setObjectName(QStringLiteral("mainFrame"));
    machineDialogs_ = std::make_unique<MachineDialogContext>();
    view_ = new CTesselView(this);
    view_->SetPositionListener([this](double x, double y) { SetPositionText(x, y); });
    view_->SetChangeListener([this] { commands_.ScheduleUpdate(); });
    setCentralWidget(view_);
    BuildToolbars();
    BuildStatusBar();
    BuildDock();
    // The bars, status bar and dock must exist by now, because their show and hide commands
    // capture the widgets.
    BindFrameCommands();
    BindViewCommands();
    commands_.Translate(g_LanguageTable);
    BuildMenus();
    setWindowTitle(InfoText("SoftTitle"));
    const QString icon = QString::fromStdString(programFolder + "title.ico");
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    framework_.SetWindow(this);
    framework_.SetChangeListener([this] {
        RefreshTitle();
        RefreshRecentFiles();
    });
    framework_.Document().SetView(view_);
    RefreshTitle();
    RefreshRecentFiles();
    LoadPictures(programFolder, startedWithJobList);
    StartDeviceWatch();
    // A filter on the application object sees the events of all objects in its thread. The watcher
    // is a child of the frame, and Qt drops the filter when the watcher is destroyed.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(new InputWatcher(commands_, this));
    commands_.UpdateCommandUi();
}

// Cuts the links that point into the frame before its members and child widgets go: the view's
// tools lose their dialogs, and the framework loses its listener, window and view. The view still
// exists here, since Qt deletes child widgets in the base destructor, after the members.
CMainFrame::~CMainFrame()
{
    view_->Tools().SetDialogs(nullptr);
    g_ControlPanel = nullptr;
    framework_.SetChangeListener({});
    framework_.SetWindow(nullptr);
    framework_.Document().SetView(nullptr);
    // The splash has no parent to delete it, so the frame does so if it is still there.
    if (splash_)
        delete splash_.data();
}

// Finds the bar by the object name set in BuildToolbars, among direct children only; null for an
// id without a toolbar.
QToolBar* CMainFrame::Toolbar(int toggleId) const
{
    for (const ToolbarSpec& spec : Toolbars()) {
        if (spec.toggleId == toggleId)
            return findChild<QToolBar*>(QString::fromLatin1(spec.objectName), Qt::FindDirectChildrenOnly);
    }
    return nullptr;
}

void CMainFrame::BuildToolbars()
{
    for (const ToolbarSpec& spec : Toolbars()) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QString::fromLatin1(spec.objectName));
        bar->setIconSize(kToolbarIconSize);
        bar->setMovable(true);
        for (int id : spec.buttons) {
            if (id == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* action = commands_.Action(id);
            action->setIcon(CommandIcon(id));
            bar->addAction(action);
        }
        if (spec.toggleId == cmd::kLayersBar)
            bar->setAllowedAreas(Qt::BottomToolBarArea);
        addToolBar(StartArea(spec.toggleId), bar);
    }
}

void CMainFrame::BuildStatusBar()
{
    positionPane_ = new QLabel(QStringLiteral("X=0.00  Y=0.00"), this);
    positionPane_->setObjectName(QStringLiteral("pane41447"));
    positionPane_->setMinimumWidth(120);
    companyPane_ = new QLabel(InfoText("Company"), this);
    companyPane_->setObjectName(QStringLiteral("pane41446"));
    companyPane_->setMinimumWidth(240);
    statusBar()->addPermanentWidget(positionPane_);
    statusBar()->addPermanentWidget(companyPane_);
}

void CMainFrame::BuildDock()
{
    dock_ = new QDockWidget(QString(), this);
    dock_->setObjectName(QStringLiteral("controlDock"));
    dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                       QDockWidget::DockWidgetClosable);
    dock_->setAllowedAreas(Qt::AllDockWidgetAreas);
    panelHost_ = new QWidget(dock_);
    panelHost_->setObjectName(QStringLiteral("controlPanelHost"));
    panelHost_->setLayout(new QVBoxLayout);
    panelHost_->layout()->setContentsMargins(0, 0, 0, 0);
    dock_->setWidget(panelHost_);
    addDockWidget(Qt::RightDockWidgetArea, dock_);
    resizeDocks({dock_}, {kDockWidth}, Qt::Horizontal);
}

void CMainFrame::InstallControlPanel(QWidget* panel)
{
    auto* scroll = new QScrollArea(panelHost_);
    scroll->setObjectName(QStringLiteral("controlPanelScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(panel);
    // The dock is as wide as the panel; it scrolls only up and down.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar's width is added so that it does not cut into the panel: a hint of 300 and a
    // bar of 15 give a minimum of 315.
    scroll->setMinimumWidth(panel->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    panelHost_->layout()->addWidget(scroll);
}

void CMainFrame::BindFrameCommands()
{
    // isHidden tells whether the widget itself is hidden, whereas isVisible would also be false
    // while the frame is not shown. The command flips that state, and the rule shows it as the
    // check mark.
    const auto bindVisibility = [this](int id, QWidget* widget) {
        commands_.Bind(
            id, [widget] { widget->setVisible(widget->isHidden()); },
            [widget] { return CommandState{true, !widget->isHidden()}; });
    };
    for (const ToolbarSpec& spec : Toolbars())
        bindVisibility(spec.toggleId, Toolbar(spec.toggleId));
    bindVisibility(cmd::kStatusBar, statusBar());
    bindVisibility(cmd::kControlDock, dock_);

    commands_.Bind(cmd::kFileNew, [this] { framework_.OnFileNew(); });
    commands_.Bind(cmd::kFileOpen, [this] { framework_.OnFileOpen(); });
    commands_.Bind(cmd::kFileSave, [this] { framework_.OnFileSave(); });
    commands_.Bind(cmd::kFileSaveAs, [this] { framework_.OnFileSaveAs(); });
    commands_.Bind(cmd::kExit, [this] { close(); });
    for (int i = 0; i < static_cast<int>(RecentFileList::kSize); ++i) {
        const auto index = static_cast<std::size_t>(i);
        // A row past the end of the list is disabled: with two files kept, indexes 0 and 1 are
        // enabled and 2 upward are not.
        commands_.Bind(
            cmd::kRecentFile1 + i, [this, index] { framework_.OnOpenRecentFile(index); },
            [this, index] { return CommandState{index < framework_.Recent().Entries().size(), false}; });
    }
}

void CMainFrame::BuildMenus()
{
    // Walks the menu table recursively: id 0 is a separator, a negative id a submenu with its own
    // items, a positive id a command. fill is captured by reference so that it can call itself;
    // the signal handlers capture only this, because they outlive fill.
    std::function<void(QMenu*, std::span<const MenuItem>)> fill = [&](QMenu* menu, std::span<const MenuItem> items) {
        for (const MenuItem& item : items) {
            if (item.id == 0) {
                menu->addSeparator();
            } else if (item.id < 0) {
                QMenu* sub = menu->addMenu(MenuText(item.key));
                sub->menuAction()->setObjectName(QStringLiteral("menu%1").arg(QString::fromLatin1(item.key)));
                QObject::connect(sub, &QMenu::aboutToShow, sub, [this] { commands_.UpdateCommandUi(); });
                fill(sub, item.items);
            } else {
                menu->addAction(commands_.Action(item.id));
            }
        }
    };
    for (const MenuItem& top : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(MenuText(top.key));
        menu->menuAction()->setObjectName(QStringLiteral("menu%1").arg(QString::fromLatin1(top.key)));
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { commands_.UpdateCommandUi(); });
        fill(menu, top.items);
    }
}

// Gives the fixed set of recent-file actions their texts. With two entries, rows 0 and 1 read &1
// and &2 plus the path and the rest are hidden; with none, row 0 stays as a placeholder, which its
// rule keeps disabled.
void CMainFrame::RefreshRecentFiles()
{
    const auto& entries = framework_.Recent().Entries();
    for (int i = 0; i < static_cast<int>(RecentFileList::kSize); ++i) {
        QAction* action = commands_.Action(cmd::kRecentFile1 + i);
        const auto index = static_cast<std::size_t>(i);
        if (index < entries.size()) {
            // The path is filled in last, so a percent mark in it is not taken for a placeholder.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(entries[index])));
            action->setVisible(true);
        } else {
            action->setText(MenuText("RecentFiles"));
            action->setVisible(i == 0);
        }
    }
    commands_.ScheduleUpdate();
}

void CMainFrame::RefreshTitle() { setWindowTitle(framework_.Title()); }

void CMainFrame::SetPositionText(double x, double y)
{
    positionPane_->setText(QStringLiteral("X=%1 Y=%2")
                               .arg(QString::fromStdString(qm::FormatFixed(x, 2)),
                                    QString::fromStdString(qm::FormatFixed(y, 2))));
}

void CMainFrame::LoadPictures(const std::string& programFolder, bool startedWithJobList)
{
    const QPixmap picture(QString::fromStdString(programFolder + "splash.bmp"));
    // Without a picture, or on a start with a job list, there is no splash and its timer does not
    // run.
    if (picture.isNull() || startedWithJobList)
        return;
    auto* splash = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setObjectName(QStringLiteral("splash"));
    splash->setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(splash);
    label->setPixmap(picture);
    auto* layout = new QVBoxLayout(splash);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    splash->show();
    splash_ = splash;
    splashTimer_.setInterval(kSplashTickMs);
    QObject::connect(&splashTimer_, &QTimer::timeout, this, [this] { OnSplashTick(); });
    splashTimer_.start();
}

// The timer repeats: the first tick closes the splash, the second stops the timer and brings the
// main window to the front. With a tick of T, that is at T and 2T after the splash was shown.
void CMainFrame::OnSplashTick()
{
    if (!splashClosed_) {
        splashClosed_ = true;
        if (splash_)
            splash_->close();
        return;
    }
    splashTimer_.stop();
    activateWindow();
    raise();
}

// A device event passes three steps: the notifier fires when the watch descriptor is readable,
// OnDeviceEvents starts the settle timer, and only when that runs out is the port set checked for
// a change. Without a descriptor no notifier is made, so no events arrive.
void CMainFrame::StartDeviceWatch()
{
    deviceWatch_ = std::make_unique<qm::DeviceWatch>(qm::ComWatchFolder());
    portSet_ = std::make_unique<qm::PortSetTracker>();
    // Later events restart the single-shot timer, so a burst ends in one check, kDeviceSettleMs
    // after its last event.
    deviceSettle_.setSingleShot(true);
    deviceSettle_.setInterval(kDeviceSettleMs);
    QObject::connect(&deviceSettle_, &QTimer::timeout, this, [this] {
        if (portSet_->Update())
            OnDeviceChange();
    });
    if (deviceWatch_->Fd() < 0)
        return;
    deviceNotifier_ = new QSocketNotifier(deviceWatch_->Fd(), QSocketNotifier::Read, this);
    QObject::connect(deviceNotifier_, &QSocketNotifier::activated, this, [this] { OnDeviceEvents(); });
}

void CMainFrame::OnDeviceEvents()
{
    if (deviceWatch_->DrainEvents())
        deviceSettle_.start();
}

void CMainFrame::OnDeviceChange()
{
    // Never under a running job: the link may be in use.
    RunWhenModelFree([this] {
        // Only a nonzero check result leads to the disconnect. The handle and the hooks are read
        // when this body runs, not when it is handed over.
        if (deviceHooks_.checkConnect(g_ControllerHandle) != 0)
            deviceHooks_.disconnect();
    });
}

void CMainFrame::Redraw()
{
    view_->Redraw();
    commands_.ScheduleUpdate();
}

// A false result from SaveModified stops the close and the window stays open. Once the close goes
// ahead, the global panel pointer is cleared, so code that reaches the panel through it finds
// none.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!framework_.SaveModified()) {
        event->ignore();
        return;
    }
    g_ControlPanel = nullptr;
    event->accept();
}

void CMainFrame::SetMachineLink(machine::MachineLink* link, const std::string& configFolder)
{
    machineDialogs_->link = link;
    machineDialogs_->configFolder = configFolder;
}

void CMainFrame::SelectPickTool() { view_->SelectPickTool(); }

void CMainFrame::FitTableToWindow() { view_->FitTableToWindow(); }

// Makes the dialogs, tool hooks and job runners, then binds the view's commands to them. The order
// matters: the knife-origin command and the set-orders opener must exist before the tool dialogs
// that point to them, and the view dialogs before ViewCommands.
void CMainFrame::BindViewCommands()
{
    auto dialogs = std::make_unique<ProgramViewDialogs>(this, *machineDialogs_);
    dialogs->UseSetOrders(std::make_unique<SetOrdersOpener>(*view_));
    // SetKnifeOrigin's laser-head position dialog, reached by the tools
    // through the program's tool dialogs.
    knifeOrigin_ = std::make_unique<KnifeOriginCommand>(*view_);
    // Takes the raw opener pointer before the move below. Moving the unique_ptr leaves the object
    // itself in place, so the pointer stays valid.
    toolDialogs_ = MakeProgramToolDialogs(this, *knifeOrigin_, dialogs->SetOrders());
    viewDialogs_ = std::move(dialogs);
    view_->Tools().SetDialogs(toolDialogs_.get());
    view_->SetCutRouteSpaceHook([this] {
        RunLeadOptionsDialog(this, [this] {
            view_->Redraw();
            commands_.ScheduleUpdate();
        });
    });
    // The jobs run on the worker once the application has started it.
    const ViewJobRunner runner = [this](int code, const std::function<void()>& body) {
        // starter_ is read on each call, so commands bound now find a starter that is set later.
        // While it is null, the default outcome is returned and body does not run.
        if (starter_ == nullptr)
            return ViewJobOutcome{};
        WorkJob job;
        job.JobCode = code;
        job.Body = body;
        const JobOutcome outcome = starter_->RunWorkJob(job, false);
        return ViewJobOutcome{outcome.result, outcome.aborted};
    };
    viewCommands_ = std::make_unique<ViewCommands>(*view_, *viewDialogs_, runner);
    // The job leaves its result in SimulatePaths, and release passes ownership to the caller
    // through ring. Without a starter, ring is left untouched.
    viewCommands_->SetSimulationJob([this](PathLayer** ring) {
        if (starter_ == nullptr)
            return ViewJobOutcome{};
        WorkJob job;
        job.JobCode = JOB_SIMULATE;
        const JobOutcome outcome = starter_->RunWorkJob(job, false);
        *ring = job.SimulatePaths.release();
        return ViewJobOutcome{outcome.result, outcome.aborted};
    });
    viewCommands_->SetDataCheckJob(WorkerDataCheckJob([this] { return starter_; }));
    view_->SetFrozenQuery([] { return g_ModelFrozen; });
    // The pick tool's Space key: the move dialog.
    view_->SetPickSpaceHook([this] {
        viewCommands_->MoveData();
        commands_.ScheduleUpdate();
    });
    for (const CommandRow& row : CommandRows()) {
        // A negative value marks a command without a layer colour. Others are packed as 0xRRGGBB:
        // 0x102030 gives red 0x10, green 0x20 and blue 0x30.
        const long rgb = LayerButtonColour(row.id);
        if (rgb >= 0)
            viewCommands_->SetLayerColour(row.id, qm::Rgb(static_cast<std::uint8_t>(rgb >> 16),
                                                          static_cast<std::uint8_t>(rgb >> 8),
                                                          static_cast<std::uint8_t>(rgb)));
    }
    commands_.Bind(
        cmd::kSetKnifeOrigin, [this] { knifeOrigin_->Run(); },
        [] { return CommandState{g_ShapeList != nullptr && !g_ShapeList->IsEmpty(), false}; });
    printing_ = std::make_unique<ViewPrinting>(*this);
    commands_.Bind(cmd::kPrint, [this] { printing_->Print(view_->Geometry()); });
    commands_.Bind(cmd::kPrintPreview, [this] { printing_->PrintPreview(view_->Geometry()); });
    commands_.Bind(cmd::kPrintSetup, [this] { printing_->PrintSetup(); });
    for (ViewCommand& command : viewCommands_->Table()) {
        // The rule stays empty for a command that has none. Otherwise the lambda keeps a copy of
        // the view's rule and turns its state into the frame's type.
        CommandActions::UpdateRule rule;
        if (command.rule)
            rule = [r = command.rule] {
                const ViewCommandState s = r();
                return CommandState{s.enabled, s.checked};
            };
        commands_.Bind(
            command.id,
            [this, run = command.run] {
                view_->EndNudgeRun();
                run();
                commands_.ScheduleUpdate();
            },
            rule);
    }
}
