/*
 * Lays out an icon, a name and an OK button in a two-row grid; the button closes the box as
 * accepted.
 */
#include "setup_ui/setup_about_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

CSetupAboutDlg::CSetupAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("setupAboutDlg"));
    setWindowTitle(QStringLiteral("关于 Setup"));
    auto* icon = new QLabel(this);
    // The parent's window icon is used when it has one; with no parent, or a null icon, the
    // style's computer icon takes its place.
    const QIcon windowIcon = parent != nullptr ? parent->windowIcon() : QIcon();
    icon->setPixmap((windowIcon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : windowIcon).pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Setup 1.0"), this);
    name->setObjectName(QStringLiteral("ctl1017"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(name, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
}
