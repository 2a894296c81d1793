/*
 * Gathers the variant, language and folder in a dialog and runs the installation with them. The
 * constructor builds the widgets, then OnInitDialog fills them from the version name and the
 * default base folder. Browsing replaces baseFolder_ and rebuilds the path field through PathText,
 * while OnOK reads the field itself, so a typed path counts but never reaches baseFolder_. OnOK
 * passes the choices to RunInstall, keeps the report and shows its final text.
 */
#include "setup_ui/setup_dlg.h"

#include "setup_ui/folder_browser.h"
#include "setup_ui/scan_hardware_dlg.h"
#include "setup_ui/setup_about_dlg.h"

#include "setup/device_access.h"
#include "setup/install_folder.h"
#include "setup/install_sequence.h"
#include "setup/setup_texts.h"

#include "language/text_decoding.h"
#include "qtkit/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

// Bytes that are not valid UTF-8 are taken as GBK: D6 D0 CE C4 becomes "中文".
QString Decoded(const std::string& bytes)
{
    return QString::fromStdString(qm::language::IsValidUtf8(bytes) ? bytes : qm::language::GbkToUtf8(bytes));
}

QPushButton* Button(const char* text, const char* id, QWidget* parent)
{
    auto* button = new QPushButton(Text(text), parent);
    button->setObjectName(QString::fromLatin1(id));
    // Qt makes push buttons in a dialog auto-default, so a focused browse or cancel button would
    // take over Enter; with this off, the install button keeps it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CSetupDlg::CSetupDlg(std::string setupFolder, const std::string& versionName, qm::setup::SetupEnvironment env,
                     QWidget* parent)
    : QDialog(parent), setupFolder_(std::move(setupFolder)), versionName_(Decoded(versionName)), env_(std::move(env))
{
    setObjectName(QStringLiteral("setupDlg"));
    setWindowTitle(Text(qm::setup::kWelcomeCaption));
    const QString icon = QString::fromStdString(setupFolder_ + "title.ico");
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));

    version_ = new QComboBox(this);
    version_->setObjectName(QStringLiteral("idc1003"));
    language_ = new QComboBox(this);
    language_->setObjectName(QStringLiteral("idc1000"));
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("idc1001"));
    path_->setMinimumWidth(360);
    QPushButton* browse = Button(qm::setup::kBrowseButton, "idc1002", this);
    QPushButton* install = Button(qm::setup::kInstallButton, "idc1", this);
    QPushButton* cancel = Button(qm::setup::kCancelButton, "idc2", this);
    install->setDefault(true);
    connect(browse, &QPushButton::clicked, this, &CSetupDlg::OnBrowsePath);
    connect(install, &QPushButton::clicked, this, &CSetupDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    about_ = new QAction(Text(qm::setup::kAboutMenuItem), this);
    about_->setObjectName(QStringLiteral("idm16"));
    addAction(about_);
    // Makes the dialog's own actions, here just about_, its right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(about_, &QAction::triggered, this, &CSetupDlg::OnAbout);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(qm::setup::kVersionLabel), this), 0, 0);
    grid->addWidget(version_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(Text(qm::setup::kLanguageLabel), this), 1, 0);
    grid->addWidget(language_, 1, 1, 1, 2);
    grid->addWidget(new QLabel(Text(qm::setup::kPathLabel), this), 2, 0);
    grid->addWidget(path_, 2, 1);
    grid->addWidget(browse, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(install);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    OnInitDialog();
}

// Needs both combo boxes and path_ to exist. The item order is fixed by OnOK, which casts the
// variant index to VersionChoice and reads language index 0 as Chinese.
void CSetupDlg::OnInitDialog()
{
    version_->insertItem(0, versionName_);
    version_->insertItem(1, Text(qm::setup::kCorelPrefix) + versionName_);
    version_->insertItem(2, Text(qm::setup::kAutoCadPrefix) + versionName_);
    version_->setCurrentIndex(0);
    language_->insertItem(0, versionName_ + Text(qm::setup::kChineseSuffix));
    language_->insertItem(1, versionName_ + Text(qm::setup::kEnglishSuffix));
    language_->setCurrentIndex(1);
    baseFolder_ = QString::fromStdString(qm::setup::DefaultBaseFolder(env_));
    path_->setText(PathText());
}

// Puts nothing between the two parts, so baseFolder_ must end in '/'. FolderComponent may give an
// empty part: for the name "../x" the result is the base folder alone.
QString CSetupDlg::PathText() const
{
    return baseFolder_ + QString::fromStdString(qm::setup::FolderComponent(versionName_.toStdString()));
}

void CSetupDlg::OnBrowsePath()
{
    CFolderBrowser browser(this, Text(qm::setup::kBrowseTitle));
    if (!browser.Browse())
        return;
    baseFolder_ = browser.GetFolderPath();
    // Picking "/tmp/x" or "/tmp/x/" gives the same base "/tmp/x/", and PathText then makes
    // "/tmp/x/Acme". Text typed in the field before is replaced.
    if (!baseFolder_.endsWith(QLatin1Char('/')))
        baseFolder_ += QLatin1Char('/');
    path_->setText(PathText());
}

void CSetupDlg::OnOK()
{
    qm::setup::SetupChoices choices;
    choices.setupFolder = setupFolder_;
    choices.folderText = path_->text().toStdString();
    choices.language = language_->currentIndex() == 0 ? qm::setup::LanguageChoice::Chinese
                                                      : qm::setup::LanguageChoice::English;
    // With nothing selected currentIndex() is -1, which is raised to 0, the first variant.
    choices.version = static_cast<qm::setup::VersionChoice>(std::max(version_->currentIndex(), 0));
    choices.versionName = versionName_.toStdString();

    // Works on a copy, so the message callback, which holds this dialog, does not stay in env_
    // after the installation.
    qm::setup::SetupEnvironment env = env_;
    env.message = [this](const std::string& text) {
        qm::ui::ShowInfo(this, QString::fromStdString(text), QStringLiteral("Setup"));
    };
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    report_ = qm::setup::RunInstall(choices, env, [this, &env] {
        // exec() blocks until the scan dialog has closed, so RunInstall goes on only then; env is
        // a local of OnOK and outlives the dialog that refers to it.
        CScanHardwareDlg scan([&env] { qm::setup::RescanDevices(env); }, this);
        scan.exec();
    });
    // The wait cursor goes before the result message, which waits for the user.
    QGuiApplication::restoreOverrideCursor();
    qm::ui::MessageRequest request;
    request.parent = this;
    request.text = QString::fromStdString(report_->FinalText());
    request.caption = QStringLiteral("Setup");
    request.icon = report_->Succeeded() ? QMessageBox::Information : QMessageBox::Warning;
    qm::ui::ShowMessage(request);
    // A refused folder changed nothing: the user may choose another.
    if (report_->Steps().size() > 1 || !report_->Stopped())
        accept();
}

void CSetupDlg::OnAbout()
{
    CSetupAboutDlg about(this);
    about.exec();
}
