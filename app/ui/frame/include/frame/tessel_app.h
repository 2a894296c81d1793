// CTesselApp: the order in which the main program comes up and goes down.
// Every folder and the arguments are injected, so tests run it in-process.
//
// Start-up (InitInstance): load the configuration files, the language file
// and its font, the recent-file list, parse the command line, register the
// installation, then either hand a job list over or make the document and
// the frame (opening a named file), show the frame maximised, start the
// worker and load a job list. Shut-down (ExitInstance) writes softcfg.ini and
// Layers.cfg, closes the controller link and stops the worker. The frame
// must be destroyed (DestroyFrame) before ExitInstance, so that the control
// panel saves its values first.
#pragma once

#include "startup/recent_file_list.h"
#include "startup/startup_config.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class CMainFrame;
class CTesselDoc;
class CWorkThread;
class DocFramework;
class JobStarter;
class QtWaitDialogHost;
class SingleInstance;
namespace machine {
class MachineLink;
class PanelDialogs;
}

struct AppEnvironment {
    std::string programFolder;  // with a trailing '/'; language files and pictures
    std::string configFolder;   // empty: ConfigFolder(programFolder)
    std::string registryFolder; // empty: the user's configuration folder
    std::string programFile;    // empty: programFolder + "Quillmark"
    QStringList arguments;      // argv, the program name first
    QString handOverSocket;     // empty: HandOverSocketPath()
};

// The command line: one optional path; -h prints usage and ends with 0, any
// other option prints usage and ends with 2.
struct CommandLine {
    std::optional<int> exitCode; // set when the program ends here
    QString usage;
    QString path;
};
CommandLine ParseCommandLine(const QStringList& arguments);

class CTesselApp {
public:
    explicit CTesselApp(AppEnvironment environment);
    ~CTesselApp();
    CTesselApp(const CTesselApp&) = delete;
    CTesselApp& operator=(const CTesselApp&) = delete;

    // False ends the program (after ExitInstance); ExitCode() then tells why.
    bool InitInstance();
    int ExitInstance();
    void DestroyFrame();

    // The steps, in order.
    void LoadConfiguration();
    void LoadLanguage();
    void LoadProfile();
    bool ParseArguments();
    void RegisterInstallation();
    bool ProcessCommandLine();
    void ShowMainWindow();
    void StartWorker();
    void StartMachineLink();
    bool LoadStartJobList();

    // The kpx branch of the command line: hands the job list to a running
    // instance. Returns true when one took it (start-up then ends), or
    // when one runs but refused it or did not answer (said to the user).
    bool HandOverJobList(const QString& path);
    // A job list handed over by another instance: the save prompt for a
    // modified drawing, then the list replaces the drawing.
    void ApplyHandedOverJobList(const std::string& path);

    // Runs every job of the program; null before StartWorker.
    JobStarter* Starter() const { return starter_.get(); }
    SingleInstance* Instance() const { return instance_.get(); }

    CMainFrame* Frame() const { return frame_.get(); }
    DocFramework* Framework() const { return framework_.get(); }
    CTesselDoc* Document() const { return doc_.get(); }
    const ConfigState& Config() const { return config_; }
    const std::string& ProgramFolder() const { return env_.programFolder; }
    bool StartedWithJobList() const { return startedWithJobList_; }
    int ExitCode() const { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }

private:
    void MakeDocumentAndFrame();
    void ShowAbout();
    void OnImport();
    void StopWorker();

    AppEnvironment env_;
    ConfigState config_;
    qm::Registry registry_;
    RecentFileList recent_;
    CommandLine commandLine_;
    bool startedWithJobList_ = false;
    int exitCode_ = 0;
    std::unique_ptr<CTesselDoc> doc_;
    std::unique_ptr<DocFramework> framework_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<CWorkThread> worker_;
    std::unique_ptr<QtWaitDialogHost> waitHost_;
    std::unique_ptr<JobStarter> starter_;
    std::unique_ptr<machine::MachineLink> machineLink_;
    std::unique_ptr<machine::PanelDialogs> panelDialogs_;
    QString jobListPath_;
};
