// CSetupDlg: the three choices (variant, language, folder) and "[Install]".
// Control ids are object names: idc1003 (variant), idc1000 (language),
// idc1001 (path), idc1002 ("..."), idc1 ("[Install]"), idc2 ("[Cancel]").
#pragma once

#include "setup/setup_environment.h"
#include "setup/step_report.h"

#include <QDialog>

#include <optional>
#include <string>

class QAction;
class QComboBox;
class QLineEdit;

class CSetupDlg : public QDialog {
public:
    // setupFolder ends in '/'; versionName is the name as read (UTF-8 or GBK).
    CSetupDlg(std::string setupFolder, const std::string& versionName, qm::setup::SetupEnvironment env,
              QWidget* parent = nullptr);

    const QString& VersionName() const { return versionName_; }
    const QString& InstallBaseFolder() const { return baseFolder_; }
    QAction* AboutAction() const { return about_; }
    // The report of the last installation.
    const std::optional<qm::setup::StepReport>& LastReport() const { return report_; }

    void OnBrowsePath();
    void OnOK();
    void OnAbout();

private:
    void OnInitDialog();
    QString PathText() const;

    std::string setupFolder_;
    QString versionName_;
    QString baseFolder_;
    qm::setup::SetupEnvironment env_;
    QComboBox* version_ = nullptr;
    QComboBox* language_ = nullptr;
    QLineEdit* path_ = nullptr;
    QAction* about_ = nullptr;
    std::optional<qm::setup::StepReport> report_;
};
