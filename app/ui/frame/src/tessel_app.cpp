/*
 * Starts and ends the program. InitInstance loads settings and language, reads the command line,
 * and then either hands a job list to a running instance or builds document, framework and frame,
 * shows the window and starts the worker with the machine link. Loading a job list needs the
 * starter, so a list from the command line or from another instance waits until StartWorker has
 * made it. ExitInstance takes the parts down in order and returns the exit code.
 */
#include "frame/tessel_app.h"

#include "config/config_files.h"
#include "document/tessel_doc.h"
#include "frame/about_dlg.h"
#include "frame/command_ids.h"
#include "frame/doc_framework.h"
#include "frame/main_frame.h"
#include "frame/program_panel_dialogs.h"
#include "frame/ui_messages.h"
#include "frame/ui_text.h"
#include "machine/controller_connection.h"
#include "machine/device_restart.h"
#include "machine_ui/control_panel.h"
#include "machine_ui/machine_link.h"
#include "qtkit/program_locale.h"
#include "settings/settings_globals.h"
#include "work/hand_over.h"
#include "work/import_dialogs.h"
#include "work/job_messages.h"
#include "work/wait_dlg.h"
#include "workthread/job_list_file.h"
#include "workthread/job_starter.h"
#include "workthread/model_freeze.h"
#include "workthread/work_thread.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// An empty folder stays empty instead of becoming the root folder, and LoadConfiguration relies on
// that to fall back to ConfigFolder. A folder /opt/q becomes /opt/q/.
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

// Leaves exitCode unset for a normal start. Help gives 0, even next to two file names; a parse
// error or a second file gives 2, with the reason put before the usage text. The first argument
// must be the program name, which the Qt parser skips.
CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillmark: laser cutting and engraving"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    parser.addOption(help);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A drawing (.xj) or a job list (.kpx)."),
                                 QStringLiteral("[file]"));
    CommandLine line;
    line.usage = parser.helpText();
    const bool parsed = parser.parse(arguments);
    if (parsed && parser.isSet(help)) {
        line.exitCode = 0;
        return line;
    }
    if (!parsed || parser.positionalArguments().size() > 1) {
        line.usage = (parsed ? QStringLiteral("Only one file may be named.") : parser.errorText()) +
                     QStringLiteral("\n") + line.usage;
        line.exitCode = 2;
        return line;
    }
    if (!parser.positionalArguments().isEmpty())
        line.path = parser.positionalArguments().front();
    return line;
}

CTesselApp::CTesselApp(AppEnvironment environment)
    : env_(std::move(environment)), registry_(env_.registryFolder), recent_(registry_)
{
    env_.programFolder = WithSlash(env_.programFolder);
    env_.configFolder = WithSlash(env_.configFolder);
    if (env_.programFile.empty())
        env_.programFile = env_.programFolder + "Quillmark";
}

CTesselApp::~CTesselApp()
{
    DestroyFrame();
    StopWorker();
    InstallUiMessageSink(false);
}

// The order follows what the steps read: the language comes from the loaded settings, StartWorker
// hands the starter and link to the frame, and the job list needs the starter. False means the
// program ends before its window is shown, with the code in exitCode_.
bool CTesselApp::InitInstance()
{
    LoadConfiguration();
    LoadLanguage();
    LoadProfile();
    if (!ParseArguments())
        return false;
    RegisterInstallation();
    if (!ProcessCommandLine())
        return false;
    ShowMainWindow();
    StartWorker();
    return LoadStartJobList();
}

void CTesselApp::LoadConfiguration()
{
    const std::string folder = env_.configFolder.empty() ? ConfigFolder(env_.programFolder) : env_.configFolder;
    config_ = ::LoadConfiguration(folder);
}

void CTesselApp::LoadLanguage()
{
    ::LoadLanguage(env_.programFolder, g_SysConfig.Language);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        qm::ui::SetUpLanguage(*app, g_SysConfig.Language);
    InstallUiMessageSink(true);
}

void CTesselApp::LoadProfile() { recent_.Load(); }

bool CTesselApp::ParseArguments()
{
    commandLine_ = ParseCommandLine(env_.arguments);
    // Tests whether a code is set, not its value: help sets 0 and must end the start too.
    if (!commandLine_.exitCode)
        return true;
    std::fputs(commandLine_.usage.toLocal8Bit().constData(), *commandLine_.exitCode == 0 ? stdout : stderr);
    exitCode_ = *commandLine_.exitCode;
    // Nothing was used: the settings are not written back.
    config_.folder.clear();
    return false;
}

void CTesselApp::RegisterInstallation()
{
    ::RegisterInstallation(registry_, env_.programFile, g_SysConfig.Language);
}

// Only a job list goes to a running instance; a drawing opens in this one. The list's path is made
// absolute because the other process may have another working folder. If no instance takes it,
// LoadStartJobList loads it later.
bool CTesselApp::ProcessCommandLine()
{
    const QString& path = commandLine_.path;
    startedWithJobList_ = !path.isEmpty() && IsJobListName(path.toStdString());
    instance_ = std::make_unique<SingleInstance>(env_.handOverSocket.isEmpty() ? HandOverSocketPath()
                                                                               : env_.handOverSocket);
    if (startedWithJobList_) {
        jobListPath_ = QFileInfo(path).absoluteFilePath();
        if (HandOverJobList(jobListPath_)) {
            // Nothing of this instance was used: the settings are not written back.
            config_.folder.clear();
            return false;
        }
    }
    MakeDocumentAndFrame();
    framework_->OnFileNew();
    if (!path.isEmpty() && !startedWithJobList_)
        framework_->OpenDocumentFile(path.toStdString());
    return true;
}

// True means this instance is to end, whether or not the list was taken: exitCode_ is 0 when
// accepted, 1 when refused or unanswered. False means no instance was found and the start goes on
// here.
bool CTesselApp::HandOverJobList(const QString& path)
{
    switch (instance_->HandOver(QFile::encodeName(path).toStdString())) {
    case HandOverSend::NoInstance:
        return false;
    case HandOverSend::Accepted:
        exitCode_ = 0;
        return true;
    case HandOverSend::Refused:
        ShowError(nullptr, DialogText("JobListReadFailed") + QStringLiteral("\n") + path);
        exitCode_ = 1;
        return true;
    case HandOverSend::NoAnswer:
        ShowError(nullptr, DialogText("InstanceNoAnswer"));
        exitCode_ = 1;
        return true;
    }
    return true;
}

// The window comes forward and a new document is started before the list is loaded. If OnFileNew
// returns false, the list is dropped with a message and not loaded into the current drawing.
void CTesselApp::ApplyHandedOverJobList(const std::string& path)
{
    if (!framework_ || !starter_)
        return;
    frame_->showMaximized();
    frame_->raise();
    frame_->activateWindow();
    if (!framework_->OnFileNew()) {
        ShowError(frame_.get(), DialogText("JobListDropped") + QStringLiteral("\n") + QString::fromLocal8Bit(path));
        return;
    }
    LoadJobListFile(path, *starter_);
    frame_->Redraw();
}

void CTesselApp::MakeDocumentAndFrame()
{
    doc_ = std::make_unique<CTesselDoc>();
    framework_ = std::make_unique<DocFramework>(*doc_, recent_);
    frame_ = std::make_unique<CMainFrame>(*framework_, env_.programFolder, startedWithJobList_);
    CommandActions& commands = frame_->Commands();
    commands.Bind(cmd::kAbout, [this] { ShowAbout(); });
    commands.Bind(cmd::kImport, [this] { OnImport(); });
    instance_->Listen();
}

void CTesselApp::OnImport()
{
    if (!starter_)
        return;
    QtImportDialogs dialogs(frame_.get(), *starter_);
    if (doc_->OnImport(dialogs) == ImportOutcome::Refused)
        ShowError(frame_.get(), DialogText("ImportFileFailed"));
}

void CTesselApp::ShowAbout()
{
    CAboutDlg dialog(env_.programFolder, frame_.get());
    dialog.exec();
}

void CTesselApp::ShowMainWindow()
{
    frame_->showMaximized();
    frame_->UpdateCommandUi();
}

void CTesselApp::StartWorker()
{
    if (worker_)
        return;
    worker_ = std::make_unique<CWorkThread>(DefaultJobTable(), GuiJobMessageSink());
    g_WorkThread = worker_.get();
    waitHost_ = std::make_unique<QtWaitDialogHost>();
    // Must come before the starter, whose hook keeps the raw link pointer made here.
    StartMachineLink();
    // A job owns the link while it runs: the executor parks meanwhile.
    machine::MachineLink* link = machineLink_.get();
    starter_ = std::make_unique<WorkerJobStarter>(
        *worker_, *waitHost_,
        LinkHook{[link] { return link->ReserveForJob(); }, [link] { link->ReleaseFromJob(); }});
    if (frame_)
        frame_->SetJobStarter(starter_.get());
    // Lists handed over before now waited for the worker.
    if (instance_)
        instance_->SetApplier([this](const std::string& path) { ApplyHandedOverJobList(path); });
}

void CTesselApp::StartMachineLink()
{
    TheMachineConnection().SetDeviceRestart(SystemDeviceRestart());
    machineLink_ = std::make_unique<machine::MachineLink>(TheMachineConnection());
    if (frame_) {
        machine::MachineLink* link = machineLink_.get();
        frame_->SetMachineLink(link, config_.folder);
        // These replace the frame's default hooks. The check returns 0, so OnDeviceChange does not
        // go on to disconnect; the link does the checking itself.
        frame_->SetDeviceChangeHooks({[link](ControllerHandle) {
                                          link->CheckAfterDeviceChange();
                                          return 0;
                                      },
                                      [] { return 0; }});
        // The control panel in the dock, once the link it drives exists.
        panelDialogs_ = std::make_unique<ProgramPanelDialogs>(*machineLink_, [this] { return starter_.get(); });
        // starter_ is still null on the first start; the lambda above reads it only when a dialog
        // asks. The panel then goes to the dock's scroll area, which owns it.
        auto* panel = new machine::ControlPanel(*machineLink_, *panelDialogs_);
        panel->SetViewRedraw([frame = frame_.get()] { frame->Redraw(); });
        frame_->InstallControlPanel(panel);
    }
}

// A list that cannot be read is reported, but the program goes on with the new document, so the
// result is true either way.
bool CTesselApp::LoadStartJobList()
{
    if (!startedWithJobList_ || !starter_)
        return true;
    if (LoadJobListFile(QFile::encodeName(jobListPath_).toStdString(), *starter_) == 0)
        ShowError(frame_.get(), DialogText("JobListReadFailed") + QStringLiteral("\n") + jobListPath_);
    frame_->Redraw();
    return true;
}

// The hand-over applier and the frame let go of the starter before it is destroyed, and the
// starter goes before the worker it refers to. The exit code is copied so that the callback does
// not reach into this object.
void CTesselApp::StopWorker()
{
    if (instance_)
        instance_->SetApplier({});
    if (frame_)
        frame_->SetJobStarter(nullptr);
    starter_.reset();
    waitHost_.reset();
    const int code = exitCode_;
    StopWorkThread(worker_, kWorkerStopLimit, [code] { std::quick_exit(code); });
}

// Reverse order of creation: the frame's destructor still calls the framework and its document.
void CTesselApp::DestroyFrame()
{
    frame_.reset();
    framework_.reset();
    doc_.reset();
}

// The frame goes first, because its control panel refers to the link that is closed below. An
// empty config_.folder means the settings are not written, as after help or a hand-over. This also
// runs when the start stopped before a frame was made.
int CTesselApp::ExitInstance()
{
    DestroyFrame();
    if (!config_.folder.empty() && !SaveConfiguration(config_))
        std::fprintf(stderr, "Quillmark: the settings could not be written to %s\n", config_.folder.c_str());
    // The executor's queued tasks end first; then the link closes.
    machineLink_.reset();
    DisconnectController();
    StopWorker();
    instance_.reset();
    InstallUiMessageSink(false);
    return exitCode_;
}
