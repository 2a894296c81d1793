#include "frame/tessel_app.h"

#include "config/config_files.h"
#include "document/tessel_doc.h"
#include "frame/about_dlg.h"
#include "frame/command_ids.h"
#include "frame/doc_framework.h"
#include "frame/main_frame.h"
#include "frame/ui_messages.h"
#include "machine/controller_connection.h"
#include "qtkit/program_locale.h"
#include "settings/settings_globals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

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
    InstallUiMessageSink(false);
}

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

bool CTesselApp::ProcessCommandLine()
{
    const QString& path = commandLine_.path;
    startedWithJobList_ = !path.isEmpty() && IsJobListName(path.toStdString());
    if (startedWithJobList_ && HandOverJobList(QFileInfo(path).absoluteFilePath()))
        return false;
    MakeDocumentAndFrame();
    framework_->OnFileNew();
    if (!path.isEmpty() && !startedWithJobList_)
        framework_->OpenDocumentFile(path.toStdString());
    return true;
}

bool CTesselApp::HandOverJobList(const QString& path)
{
    (void)path; // The single-instance hand-over is not built yet: this instance takes the list itself.
    return false;
}

void CTesselApp::MakeDocumentAndFrame()
{
    doc_ = std::make_unique<CTesselDoc>();
    framework_ = std::make_unique<DocFramework>(*doc_, recent_);
    frame_ = std::make_unique<CMainFrame>(*framework_, env_.programFolder, startedWithJobList_);
    CommandActions& commands = frame_->Commands();
    commands.Bind(cmd::kAbout, [this] { ShowAbout(); });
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
    // The worker thread is not built yet; jobs have nothing to run on.
}

bool CTesselApp::LoadStartJobList()
{
    // Job lists are not read yet: the program comes up with the empty drawing.
    return true;
}

void CTesselApp::DestroyFrame()
{
    frame_.reset();
    framework_.reset();
    doc_.reset();
}

int CTesselApp::ExitInstance()
{
    DestroyFrame();
    if (!config_.folder.empty() && !SaveConfiguration(config_))
        std::fprintf(stderr, "Quillmark: the settings could not be written to %s\n", config_.folder.c_str());
    DisconnectController();
    InstallUiMessageSink(false);
    return exitCode_;
}
