#include "machine_ui/connect_manager_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_runner.h"
#include "machine_ui/connect_messages.h"

namespace machine {

CConnectManagerDlg::CConnectManagerDlg(MachineLink& link, QWidget* parent, qm::ui::DialogRunner* runner)
    : KeyedDialog(kResourceId, "ConnectManager", parent), link_(link),
      runner_(runner != nullptr ? *runner : qm::ui::ProgramDialogRunner())
{
    ports_ = new QComboBox(this);
    qm::ui::SetControlId(*ports_, kPortList);
    ports_->setMinimumContentsLength(20);
    connect_ = MakeButton(kConnect, "Connect");
    find_ = MakeButton(kFindDevice, "FindDevice");
    disconnect_ = MakeButton(kDisconnect, "Disconnect");
    QPushButton* cancel = MakeButton(kCancel, "Cancel");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {connect_, find_, disconnect_, cancel})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ports_);
    layout->addLayout(buttons);
    QObject::connect(connect_, &QPushButton::clicked, this, [this] { OnConnect(); });
    QObject::connect(find_, &QPushButton::clicked, this, [this] { OnFindDevice(); });
    QObject::connect(disconnect_, &QPushButton::clicked, this, [this] { OnDisconnect(); });
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    listener_ = link_.AddChangeListener([this] {
        if (!waiting_)
            FillPortList();
    });
}

CConnectManagerDlg::~CConnectManagerDlg()
{
    *alive_ = false;
    link_.RemoveChangeListener(listener_);
}

void CConnectManagerDlg::SetWaiting(bool waiting)
{
    waiting_ = waiting;
    for (QPushButton* b : {connect_, find_, disconnect_})
        b->setEnabled(!waiting);
}

void CConnectManagerDlg::RunAction(std::function<ConnectResult()> work,
                                   std::function<void(const ConnectResult&)> done)
{
    SetWaiting(true);
    std::weak_ptr<bool> alive = alive_;
    link_.Executor().Run(TaskKind::Long, std::move(work), [this, alive, done](const ConnectResult& result) {
        if (alive.expired() || !*alive.lock())
            return;
        SetWaiting(false);
        FillPortList();
        if (stateChanged_)
            stateChanged_();
        if (done)
            done(result);
    });
}

void CConnectManagerDlg::OnInitDialog()
{
    MachineConnection& connection = link_.Connection();
    RunAction(
        [&connection] {
            connection.ScanComPorts();
            return connection.AutoConnectController();
        },
        [this](const ConnectResult& result) { ShowConnectMessages(runner_, this, result); });
}

void CConnectManagerDlg::FillPortList()
{
    const MachineConnection& connection = link_.Connection();
    const int oldIndex = std::max(0, ports_->currentIndex());
    const QVariant oldPort = ports_->currentData();
    const bool connected = connection.IsControllerConnected();
    const std::uint8_t current = connection.CurrentComPort();
    ports_->clear();
    int selected = -1;
    for (const ComPortEntry& row : connection.Table()) {
        if (row.port > kComPortRows)
            break;
        QString text = QString::fromUtf8(row.name) + QLatin1Char(':') + QString::fromUtf8(row.MachineName);
        const bool star = connected && row.port == current;
        if (star) {
            text += QStringLiteral(" *");
            selected = ports_->count();
        }
        ports_->addItem(text, QVariant(static_cast<int>(row.port)));
        ports_->setItemData(ports_->count() - 1, QString::fromStdString(connection.PortDetails(row.port)),
                            Qt::ToolTipRole);
    }
    // The connected port; else the port selected before; else its place.
    if (selected < 0 && oldPort.isValid())
        selected = ports_->findData(oldPort);
    if (selected < 0 && oldIndex < ports_->count())
        selected = oldIndex;
    ports_->setCurrentIndex(selected);
}

void CConnectManagerDlg::OnConnect()
{
    if (waiting_ || ports_->currentIndex() < 0)
        return;
    const auto port = static_cast<std::uint8_t>(ports_->currentData().toInt());
    MachineConnection& connection = link_.Connection();
    if (connection.IsControllerConnected() && port == connection.CurrentComPort())
        return;
    RunAction([&connection, port] { return connection.ConnectControllerPort(port); },
              [this](const ConnectResult& result) {
                  ConnectResult shown = result;
                  if (result.code != 0 && result.code != ERR_MODEL_REJECTED)
                      shown.messages.push_back("ConnectFailed");
                  ShowConnectMessages(runner_, this, shown);
              });
}

void CConnectManagerDlg::OnFindDevice()
{
    if (waiting_)
        return;
    MachineConnection& connection = link_.Connection();
    RunAction([&connection] { return connection.FindDevices(); },
              [this, &connection](const ConnectResult& result) {
                  ConnectResult shown = result;
                  if (!connection.IsControllerConnected() && !result.errorBox)
                      shown.messages.push_back("ConnectFailed");
                  ShowConnectMessages(runner_, this, shown);
              });
}

void CConnectManagerDlg::OnDisconnect()
{
    if (waiting_)
        return;
    MachineConnection& connection = link_.Connection();
    RunAction(
        [&connection] {
            connection.UserDisconnect();
            return ConnectResult{};
        },
        {});
}

} // namespace machine
