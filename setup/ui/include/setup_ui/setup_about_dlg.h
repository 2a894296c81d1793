// Setup's about box: its name and icon.
#pragma once

#include <QDialog>

class CSetupAboutDlg : public QDialog {
public:
    explicit CSetupAboutDlg(QWidget* parent = nullptr);
};
