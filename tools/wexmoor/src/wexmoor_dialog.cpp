/*
 * Connects the base dialog's link handling with a firmware download that runs on its own thread.
 * OnStartUpdate checks the link, starts the download and disables the buttons; from then on the
 * periodic OnTimer shows the progress and picks up the result. Report then either leaves the link
 * open for another try or closes it and waits for the restart. The handle is in use by the thread
 * while the download is busy, so each way of closing the dialog checks Busy() before it closes the
 * link.
 */
#include "wexmoor/wexmoor_dialog.h"

#include "wexmoor/wexmoor_texts.h"

#include "qtkit/message_box.h"
#include "qtkit/prompts.h"
#include "toolframe/trace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace qm::wexmoor {

namespace {

qm::tools::ToolTexts Texts() { return {kTitlePrefix, kAboutEntry, kAboutCaption, kAboutText}; }

// The object name, for example "idc1012", is how a control is found from outside the dialog.
QLabel* IdLabel(QWidget* parent, int id)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("idc%1").arg(id));
    return label;
}

} // namespace

WexmoorDialog::WexmoorDialog(WaitTiming timing, QWidget* parent) : ServiceDialog(Texts(), parent), timing_(timing)
{
    devices_ = new QComboBox(this);
    devices_->setObjectName(QStringLiteral("idc1014"));
    start_ = MakeButton(QStringLiteral("固件升级"), 1007);
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("idc1008"));
    browse_ = MakeButton(QStringLiteral("浏览"), 1009);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("idc1011"));
    version_ = IdLabel(this, 1012);
    hardware_ = IdLabel(this, 1013);
    serial_ = IdLabel(this, 1015);
    refresh_ = MakeButton(QStringLiteral("刷新设备"), 1017);
    connect(start_, &QPushButton::clicked, this, &WexmoorDialog::OnStartUpdate);
    connect(browse_, &QPushButton::clicked, this, &WexmoorDialog::OnBrowseFile);
    connect(refresh_, &QPushButton::clicked, this, &WexmoorDialog::OnRefreshDevices);

    auto* info = new QGroupBox(QStringLiteral("控制卡信息"), this);
    auto* infoGrid = new QGridLayout(info);
    infoGrid->addWidget(new QLabel(QStringLiteral("当前设备"), info), 0, 0);
    infoGrid->addWidget(devices_, 0, 1);
    infoGrid->addWidget(refresh_, 0, 2);
    infoGrid->addWidget(linkCom_, 0, 3);
    infoGrid->addWidget(new QLabel(QStringLiteral("IP"), info), 1, 0);
    infoGrid->addWidget(ipEdit_, 1, 1);
    infoGrid->addWidget(linkEth_, 1, 2);
    infoGrid->addWidget(closeLink_, 1, 3);
    infoGrid->addWidget(version_, 2, 0, 1, 2);
    infoGrid->addWidget(hardware_, 3, 0, 1, 2);
    infoGrid->addWidget(serial_, 4, 0, 1, 2);

    auto* grid = new QGridLayout(this);
    grid->addWidget(info, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("请选择用于升级更新的（.wfz）文件"), this), 1, 0, 1, 3);
    grid->addWidget(path_, 2, 0, 1, 2);
    grid->addWidget(browse_, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("升级进度"), this), 3, 0);
    grid->addWidget(progress_, 3, 1);
    grid->addWidget(start_, 3, 2);
    grid->addWidget(logPane_, 4, 0, 1, 3);
    resize(560, 520);

    for (QLabel* label : {version_, hardware_, serial_})
        label->setText(label == version_ ? QStringLiteral("固件版本号：") :
                       label == hardware_ ? QStringLiteral("硬件版本号：") : QStringLiteral("控制卡序列号："));
    StartTimer();
    // Probes the ports before the dialog is shown, so the constructor takes as long as the probe
    // does.
    FillDevices();
    progress_->setRange(0, 100);
    progress_->setValue(0);
}

// Warnings under the fixed caption kHint; results of an update go through ShowInfo under the
// window title instead.
void WexmoorDialog::Hint(const QString& text)
{
    qm::ui::MessageRequest request;
    request.parent = this;
    request.text = text;
    request.caption = kHint;
    request.icon = QMessageBox::Warning;
    qm::ui::ShowMessage(request);
}

void WexmoorDialog::FillDevices()
{
    devices_->clear();
    // The probe blocks the GUI thread until it has gone through the ports, hence the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<int> ports = qm::tools::ProbeComPorts(false);
    QApplication::restoreOverrideCursor();
    for (int port : ports)
        devices_->addItem(QStringLiteral("COM%1").arg(port), port);
    // Index -1 means no device, which ComPortToLink refuses with a message.
    devices_->setCurrentIndex(devices_->count() > 0 ? 0 : -1);
}

void WexmoorDialog::OnRefreshDevices()
{
    // The probe opens links of its own on the ports, and the current link may hold one of them.
    if (Link().Linked()) {
        Hint(kCloseLinkFirst);
        return;
    }
    FillDevices();
}

bool WexmoorDialog::ComPortToLink(int& port)
{
    if (devices_->currentIndex() < 0) {
        Hint(kNoDevice);
        return false;
    }
    // The number was stored as item data in FillDevices, so the "COM5" text need not be parsed.
    port = devices_->currentData().toInt();
    return true;
}

void WexmoorDialog::AfterLink()
{
    if (Link().ComPort() < 0)
        return; // no identifiers over IP
    // Kept when a later link goes over IP, because of the return above. It is therefore the last
    // COM port linked and not necessarily the current one; the update uses updatePort_ instead.
    linkedComPort_ = Link().ComPort();
    std::int32_t version = 0;
    std::uint16_t hardware = 0;
    std::int32_t serial = 0;
    QMXGetSoftwareVersion(Link().Handle(), &version);
    QMXGetHardwareId(Link().Handle(), &hardware);
    QMXGetControllerID(Link().Handle(), &serial);
    version_->setText(QStringLiteral("固件版本号：%1").arg(version));
    hardware_->setText(QStringLiteral("硬件版本号：%1").arg(hardware));
    serial_->setText(QStringLiteral("控制卡序列号：%1").arg(serial));
}

void WexmoorDialog::OnBrowseFile()
{
    qm::ui::PromptRequest ask;
    ask.kind = qm::ui::PromptKind::OpenFile;
    ask.parent = this;
    ask.filter = kFirmwareFilter;
    ask.defaultSuffix = QStringLiteral("wfz");
    if (const std::optional<QString> path = qm::ui::AskFile(ask))
        path_->setText(*path);
}

// The device list, the IP field and the path stay enabled. Editing the path during a download has
// no effect on it, since Start was given its own copy.
void WexmoorDialog::SetBusy(bool busy)
{
    for (QPushButton* button : {linkCom_, linkEth_, closeLink_, refresh_, browse_, start_})
        button->setEnabled(!busy);
}

void WexmoorDialog::OnStartUpdate()
{
    const QString path = path_->text();
    // The slot is public and can be called while its button is disabled, so the check cannot rest
    // on the button alone.
    if (download_.Busy())
        return;
    if (!Link().Linked()) {
        qm::ui::ShowInfo(this, kConnectFirst, windowTitle());
        return;
    }
    // Noted now because Report closes the link before it waits. Over IP this is -1, and the wait
    // then sends no probes and lasts until the user ends it.
    updatePort_ = Link().ComPort();
    // Runs on the download thread, so it must not touch widgets; TraceMessage passes the line on
    // to the GUI thread. The captured dialog outlives the call, because the destructor of
    // download_ joins the thread before the base class goes.
    const auto trace = [this](int result) {
        TraceMessage("ZERROR:%s,L:%u,QMXDownFirmWare return err:%d\r\n", QM_TRACE_FILE, unsigned{__LINE__}, result);
    };
    if (!download_.Start(Link().Handle(), path.toStdString(), trace)) {
        qm::ui::ShowInfo(this, kThreadFailed, windowTitle());
        return;
    }
    SetBusy(true);
}

void WexmoorDialog::OnTimer()
{
    // Progress comes as a fraction and the cast cuts off decimals: 0.429 shows as 42.
    if (Link().Linked() && download_.Busy())
        progress_->setValue(static_cast<int>(QMXGetProgress(Link().Handle()) * 100));
    // The result is handed out once and busy is already cleared when Report runs. Report opens
    // modal dialogs, and a tick arriving meanwhile finds no result and does not report twice.
    if (const std::optional<int> result = download_.TakeResult()) {
        SetBusy(false);
        Report(*result);
    }
}

void WexmoorDialog::Report(int result)
{
    // Both failure exits leave the link open, so the user can pick another file and start again
    // without linking anew.
    if (result == LINK_ERR_FIRMWARE_HARDWARE) {
        qm::ui::ShowInfo(this, kMismatch, windowTitle());
        return;
    }
    if (result != 0) {
        qm::ui::ShowInfo(this, kUpdateError, windowTitle());
        return;
    }
    // The controller restarts: its link is gone.
    Link().Close();
    SetTitleSuffix(qm::tools::kNotLinked);
    progress_->setValue(100);
    // Modal, so the lines below run once the controller has answered, the limit has passed or a
    // key has ended the wait.
    WaitResetDialog wait(this, updatePort_, timing_);
    wait.exec();
    lastWaitProbes_ = wait.Probes();
    qm::ui::ShowInfo(this, wait.Answered() ? kUpdateDone : kUpdateUnconfirmed, windowTitle());
}

void WexmoorDialog::reject()
{
    // Esc arrives here. Closing the link now would take the handle away from the running download.
    if (download_.Busy()) {
        Hint(kBusyRefusal);
        return;
    }
    Link().Close();
    QDialog::reject();
}

void WexmoorDialog::closeEvent(QCloseEvent* event)
{
    if (download_.Busy()) {
        // Ignored before the message is shown; the event would otherwise go on to hide the dialog.
        event->ignore();
        Hint(kBusyRefusal);
        return;
    }
    Link().Close();
    // For a visible dialog QDialog::closeEvent calls reject(), so Link().Close() runs a second
    // time and must accept a link that is already closed.
    QDialog::closeEvent(event);
}

} // namespace qm::wexmoor
