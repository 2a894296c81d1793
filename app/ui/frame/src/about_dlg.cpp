/*
 * Shows a small box with an icon, three text lines and one button that closes it. The constructor
 * only builds the layout with empty labels, and OnInitDialog fills them from the language table
 * and from a picture in the program folder.
 */
#include "frame/about_dlg.h"

#include "frame/ui_text.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(const std::string& programFolder, QWidget* parent)
    : TranslatedDialog(parent), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("aboutDlg"));
    setWindowTitle(QStringLiteral("AboutDlgTitle"));
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("ctl1176"));
    icon_->setFixedSize(32, 32);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("ctl1017"));
    copyright_ = new QLabel(this);
    copyright_->setObjectName(QStringLiteral("ctl1018"));
    telephone_ = new QLabel(this);
    telephone_->setObjectName(QStringLiteral("ctl1019"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The icon spans rows 0 to 2 of the left column, beside the three text lines.
    layout->addWidget(icon_, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(name_, 0, 1);
    layout->addWidget(copyright_, 1, 1);
    layout->addWidget(telephone_, 2, 1);
    layout->addWidget(ok, 3, 1, Qt::AlignRight);
}

void CAboutDlg::OnInitDialog()
{
    name_->setText(InfoText("SoftName") + QStringLiteral("(V33R10)"));
    copyright_->setText(InfoText("Copyright"));
    telephone_->setText(InfoText("CopyrightTel"));
    // The name is appended directly, so programFolder must end with a separator. Without the file
    // the icon label stays an empty 32 x 32 field.
    const QString iconFile = QString::fromStdString(programFolder_ + "title.ico");
    if (QFileInfo::exists(iconFile))
        icon_->setPixmap(QIcon(iconFile).pixmap(32, 32));
}
