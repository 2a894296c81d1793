// CAboutDlg: the program's name and version, copyright and telephone, and
// the icon from title.ico in the program folder.
#pragma once

#include "qtkit/translated_dialog.h"

#include <string>

class QLabel;

class CAboutDlg : public qm::ui::TranslatedDialog {
public:
    CAboutDlg(const std::string& programFolder, QWidget* parent = nullptr);

    QLabel* NameLabel() const { return name_; }

protected:
    void OnInitDialog() override;

private:
    std::string programFolder_;
    QLabel* icon_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* copyright_ = nullptr;
    QLabel* telephone_ = nullptr;
};
