// Setup: installs the _Bin_ folder beside it.
#include "setup_ui/icon_images.h"
#include "setup_ui/setup_dlg.h"

#include "setup/install_sequence.h"
#include "setup/setup_texts.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The trailing slash matters, because file names are appended to this string directly.
    const std::string setupFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    std::string versionName = qm::setup::kDefaultVersionName;
    qm::setup::GetVersionName(setupFolder + "syscfg.ini", versionName);

    qm::setup::ProcessRunner runner;
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // A desktop location equal to the home folder counts as having no desktop, and an empty path
    // is passed on.
    if (QDir(desktop) == QDir::home())
        desktop.clear();
    qm::setup::SetupEnvironment env = qm::setup::ProcessEnvironment(runner, desktop.toStdString());
    env.programName = QM_MAIN_PROGRAM_NAME;
    env.convertIcon = qm::setup::IconImages;

    CSetupDlg dialog(setupFolder, versionName, env);
    // The runner and env are declared earlier, so they outlive the dialog. Its result is ignored:
    // the exit status is 0 however it closes.
    dialog.exec();
    return 0;
}
