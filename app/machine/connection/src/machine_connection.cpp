/*
 * Finds, opens, checks and closes the one controller link and starts axis moves over it. A port is
 * probed with a short time-out; Adopt then records the port, its device identity and the handle,
 * and KeepLink lengthens the time-out and runs the model check, which may close the link again. A
 * disconnect keeps port and identity, so that AutoConnectController can return to them. mutex_ is
 * not recursive, so it is not held during link calls or callbacks.
 */
#include "machine/controller_connection.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/com_ports.h"
#include "zentrac/zentrac_machine.h"
#include "zentrac/zentrac_maintenance.h"
#include "zentrac/zentrac_motion.h"
#include "zentrac/zentrac_transfers.h"

std::atomic<ControllerHandle> g_ControllerHandle{nullptr};

namespace {

constexpr std::size_t kNameBuffer = 128;

// Keeps at most 11 bytes and a closing zero: a name of 14 letters loses its last three. The memset
// also clears the rest of a longer earlier name.
void CopyName(char (&to)[12], const std::string& from)
{
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from.data(), std::min(from.size(), sizeof to - 1));
}

void WritePortName(ComPortEntry& row, int port) { std::snprintf(row.name, sizeof row.name, "COM%d", port); }

// Adds from's messages, each key at most once.
void Append(ConnectResult& to, const ConnectResult& from)
{
    for (const std::string& key : from.messages)
        if (std::find(to.messages.begin(), to.messages.end(), key) == to.messages.end())
            to.messages.push_back(key);
    // Once set, the error box flag stays set. The code is not merged; callers decide which result
    // code wins.
    to.errorBox = to.errorBox || from.errorBox;
    if (!from.deniedNode.empty())
        to.deniedNode = from.deniedNode;
}

} // namespace

// events_ and restart_ start out empty, which is why their functions are tested before each call.
MachineConnection::MachineConnection() : opener_(QMXPeakCom) {}

void MachineConnection::SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }

void MachineConnection::SetEvents(ConnectionEvents events) { events_ = std::move(events); }

void MachineConnection::SetDeviceRestart(DeviceRestart restart) { restart_ = std::move(restart); }

std::uint8_t MachineConnection::CurrentComPort() const
{
    std::lock_guard lock(mutex_);
    return currentPort_;
}

ComPortTable MachineConnection::Table() const
{
    std::lock_guard lock(mutex_);
    return table_;
}

std::string MachineConnection::PortDetails(std::uint8_t port) const
{
    // Guards the index into lastError_, which has entries 0 to 99; kNoComPort (255) gives an empty
    // text.
    if (port < 1 || port > kComPortRows)
        return {};
    std::lock_guard lock(mutex_);
    std::string text = qm::ComPortPath(port);
    if (!lastError_[port].empty())
        text += "\n" + lastError_[port];
    return text;
}

// Called without mutex_ held, so a handler may ask for the table or the current port.
void MachineConnection::Changed()
{
    if (events_.connectionChanged)
        events_.connectionChanged();
}

// Rebuilds the table with the used rows packed at the front. With COM3 and COM7 present, rows 0
// and 1 hold them and the port of row 2 onward is 255, the mark at which loops over the table
// stop.
void MachineConnection::ScanComPorts()
{
    const ControllerHandle open = Handle();
    const std::uint8_t current = CurrentComPort();
    std::string currentName;
    // Read before the lock is taken, so a slow controller does not block those who only want the
    // table.
    const bool nameRead = open != nullptr && ReadName(open, currentName);
    std::lock_guard lock(mutex_);
    int row = 0;
    for (int n = 1; n <= kComPortRows; ++n) {
        ComPortEntry& entry = table_[row];
        WritePortName(entry, n);
        // The port of the open link is listed even if the presence test would miss it, and it
        // needs no probe to count as answered.
        if (open != nullptr && n == current) {
            entry.port = static_cast<std::uint8_t>(n);
            entry.answered = 1;
            CopyName(entry.MachineName, nameRead ? currentName : std::string());
            ++row;
        } else if (qm::ComPortPresent(n)) {
            // Presence only: opening a tty would reset many USB devices.
            entry.port = static_cast<std::uint8_t>(n);
            entry.answered = 0;
            CopyName(entry.MachineName, {});
            ++row;
        }
    }
    for (; row < kComPortRows; ++row)
        table_[row].port = kNoComPort;
}

// Leaves the name untouched on failure. The last byte is set to zero so that a reply filling the
// whole buffer still ends.
bool MachineConnection::ReadName(ControllerHandle handle, std::string& name)
{
    char buffer[kNameBuffer] = {};
    if (QMXGetSettingString(handle, "MachineName", buffer, static_cast<int32_t>(sizeof buffer)) != 0)
        return false;
    buffer[sizeof buffer - 1] = '\0';
    name = buffer;
    return true;
}

// Does nothing when the port has no row. With answered false the row's mark stays as it was.
void MachineConnection::SetRowName(std::uint8_t port, const std::string& name, bool answered)
{
    std::lock_guard lock(mutex_);
    for (auto& row : table_) {
        if (row.port > kComPortRows)
            break;
        if (row.port != port)
            continue;
        CopyName(row.MachineName, name);
        if (answered)
            row.answered = 1;
        return;
    }
}

// On failure the handle is null again, the reason is stored for PortDetails and the opener's code
// is returned. The message key is added once, however many ports of one search refuse access.
int MachineConnection::ProbePort(int port, int timeoutMs, ControllerHandle& handle, ConnectResult& result)
{
    handle = nullptr;
    const int rc = opener_(port, timeoutMs, &handle);
    if (rc == 0)
        return 0;
    handle = nullptr;
    std::string error = rc == LINK_ERR_SERIAL_OPEN ? "cannot open (busy or refused)" : "no controller answered";
    const std::string path = qm::ComPortPath(port);
    // The access test explains the failure better than the opener's code: a refused device node
    // replaces the general text with the system's own.
    if (!path.empty() && ::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
        error = std::strerror(EACCES);
        if (std::find(result.messages.begin(), result.messages.end(), "PortAccessDenied") == result.messages.end())
            result.messages.push_back("PortAccessDenied");
    }
    if (port >= 1 && port <= kComPortRows) {
        std::lock_guard lock(mutex_);
        lastError_[port] = error;
    }
    return rc;
}

void MachineConnection::Adopt(ControllerHandle handle, std::uint8_t port)
{
    // The identity is taken while the controller is known to answer there; a later restart is
    // limited to this device.
    std::string identity = restart_.identify ? restart_.identify(port) : std::string();
    {
        std::lock_guard lock(mutex_);
        currentPort_ = port;
        identity_ = std::move(identity);
        lastError_[port].clear();
    }
    // Stored last, so whoever sees the new handle also finds the port and identity that belong to
    // it.
    g_ControllerHandle.store(handle);
}

// The time-out of a kept link, the model check, and the news.
void MachineConnection::KeepLink(ConnectResult& result)
{
    // Replaces the short probe time-out (300 or 500 ms) with 3000 ms for normal work.
    QMXSetTimeOut(Handle(), kLinkTimeoutMs);
    const ConnectResult check = CheckControllerModel();
    Append(result, check);
    if (check.code != 0)
        result.code = check.code;
    Changed();
}

// Asks each present port for its machine name and keeps the first usable link if none is open. If
// the model check closes that link, the search goes on and a later port may be kept instead.
ConnectResult MachineConnection::FindDevices()
{
    ConnectResult result;
    ScanComPorts();
    // Works on a copy, because SetRowName locks and changes the table during the loop.
    const ComPortTable rows = Table();
    for (const auto& row : rows) {
        if (row.port > kComPortRows)
            break;
        const ControllerHandle open = Handle();
        // The port in use is asked over its open link; opening it a second time would disturb that
        // link.
        const bool usesOpen = open != nullptr && row.port == CurrentComPort();
        ControllerHandle link = open;
        if (!usesOpen && ProbePort(row.port, kProbeTimeoutMs, link, result) != 0)
            continue;
        std::string name;
        if (!ReadName(link, name)) {
            // Only a link opened by this probe is closed; the program's own link survives a failed
            // name read.
            if (!usesOpen)
                QMXClose(link);
            continue;
        }
        SetRowName(row.port, name, true);
        if (usesOpen)
            continue;
        // With a link already held, the others were opened for their names only.
        if (open != nullptr) {
            QMXClose(link);
            continue;
        }
        Adopt(link, row.port);
        KeepLink(result);
    }
    // The code tells only whether a link is open at the end. A rejected model shows in the
    // messages, even when the code is ERR_NOT_CONNECTED.
    result.code = IsControllerConnected() ? 0 : ERR_NOT_CONNECTED;
    return result;
}

// Tries the remembered port first, after a device restart, then the other ports in table order. An
// open link is left alone and gives code 0.
ConnectResult MachineConnection::AutoConnectController()
{
    ConnectResult result;
    if (IsControllerConnected())
        return result;
    ScanComPorts();
    const std::uint8_t remembered = CurrentComPort();
    // Fails for kNoComPort, that is, before any port was ever adopted.
    if (remembered >= 1 && remembered <= kComPortRows) {
        RestartComPortDevice(result);
        const ConnectResult chosen = ConnectControllerPort(remembered);
        Append(result, chosen);
        // A rejected model ends the search too: the controller did answer, so no other port is
        // tried.
        if (chosen.code == 0 || chosen.code == ERR_MODEL_REJECTED) {
            result.code = chosen.code;
            return result;
        }
    }
    for (const auto& row : Table()) {
        if (row.port > kComPortRows)
            break;
        if (row.port == remembered)
            continue;
        ControllerHandle link = nullptr;
        if (ProbePort(row.port, kProbeTimeoutMs, link, result) != 0)
            continue;
        Adopt(link, row.port);
        std::string name;
        SetRowName(row.port, ReadName(link, name) ? name : std::string(), false);
        KeepLink(result);
        // The first port that answers decides; when its model is rejected, the result carries
        // ERR_MODEL_REJECTED.
        return result;
    }
    result.code = ERR_NOT_CONNECTED;
    return result;
}

// Closes the present link first, even for the same port, so a failed probe leaves the program
// without a connection.
ConnectResult MachineConnection::ConnectControllerPort(std::uint8_t port)
{
    ConnectResult result;
    DisconnectController();
    ControllerHandle link = nullptr;
    result.code = ProbePort(port, kChosenPortTimeoutMs, link, result);
    if (result.code != 0)
        return result;
    Adopt(link, port);
    std::string name;
    SetRowName(port, ReadName(link, name) ? name : std::string(), false);
    KeepLink(result);
    return result;
}

bool IsAcceptedHardwareId(std::uint16_t id)
{
    switch (id) {
    case 222:
    case 240:
    case 241:
    case 242:
    case 323:
    case 3231:
        return true;
    default:
        return false;
    }
}

// Without a link there is nothing to check and the code is 0. An id that cannot be read counts as
// a rejection, just like an unknown one.
ConnectResult MachineConnection::CheckControllerModel()
{
    ConnectResult result;
    const ControllerHandle link = Handle();
    if (link == nullptr)
        return result;
    std::uint16_t id = 0;
    if (QMXGetHardwareId(link, &id) == 0 && IsAcceptedHardwareId(id)) {
        if (events_.modelAccepted)
            events_.modelAccepted(id);
        return result;
    }
    // Closed before anything is shown: no message loop sees a rejected link.
    DisconnectController();
    result.code = ERR_MODEL_REJECTED;
    result.messages.push_back("CardTypeErr");
    result.errorBox = true;
    return result;
}

int MachineConnection::DisconnectController()
{
    // The exchange hands the handle to one caller only, so two disconnects at once cannot close it
    // twice. Port and identity are kept for a reconnect.
    const ControllerHandle link = g_ControllerHandle.exchange(nullptr);
    if (link != nullptr) {
        QMXClose(link);
        Changed();
    }
    return 0;
}

int MachineConnection::UserDisconnect()
{
    // Counted before the disconnect, so a connectionChanged handler already sees the new number;
    // it counts even with no link open.
    ++userDisconnects_;
    return DisconnectController();
}

bool MachineConnection::IsControllerConnected() const { return Handle() != nullptr; }

// Gives text such as "COM3:" followed by the machine name. Without a link or a matching row the
// caller's text stays as it is.
void MachineConnection::FormatConnectionName(std::string& text) const
{
    if (!IsControllerConnected())
        return;
    std::lock_guard lock(mutex_);
    for (const auto& row : table_) {
        if (row.port > kComPortRows)
            return;
        if (row.port == currentPort_) {
            text = std::string(row.name) + ":" + row.MachineName;
            return;
        }
    }
}

int MachineConnection::StepMoveAxis(std::uint8_t axis, double distance)
{
    const ControllerHandle link = Handle();
    if (link == nullptr)
        return ERR_NOT_CONNECTED;
    return QMXPMove(link, axis, distance, 0);
}

int MachineConnection::StartJog(std::uint8_t axis, bool fast, int direction)
{
    const ControllerHandle link = Handle();
    if (link == nullptr)
        return ERR_NOT_CONNECTED;
    char key[32];
    // Setting names count axes from 1: a fast jog of axis 0 reads JogSpeed1, a slow one of axis 2
    // reads JogLowSpeed3.
    std::snprintf(key, sizeof key, fast ? "JogSpeed%d" : "JogLowSpeed%d", axis + 1);
    double speed = 0;
    const int rc = QMXGetSettingDouble(link, key, &speed);
    if (rc != 0)
        return rc;
    return StartJogAtSpeed(axis, speed, direction);
}

// Divides speed by unit and drops the fraction: 10 / 4 gives 2, while 1 / 4 gives 0, meaning no
// jog.
std::int32_t JogPulseRate(double speed, double unit)
{
    if (!std::isfinite(speed) || !std::isfinite(unit) || speed <= 0 || unit <= 0)
        return 0;
    const double rate = std::trunc(speed / unit);
    // Checked before the cast, since converting a double outside the int32 range is undefined. A
    // quotient that overflows to infinity is caught here too.
    if (!(rate >= 1) || rate > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(rate);
}

int MachineConnection::StartJogAtSpeed(std::uint8_t axis, double speed, int direction)
{
    const ControllerHandle link = Handle();
    if (link == nullptr)
        return ERR_NOT_CONNECTED;
    double unit = 0;
    int rc = QMXGetUnitPulses(link, axis, &unit);
    if (rc != 0)
        return rc;
    const std::int32_t rate = JogPulseRate(speed, unit);
    // Returns before the first motion command, so an unusable speed leaves the axis untouched.
    if (rate == 0)
        return LINK_ERR_NO_TRANSPORT;
    // Each step runs only if the one before returned 0, so the axis is not started with its speed
    // or direction unset. The first error is returned.
    rc = Motion_Vmove_Enter(link, axis);
    if (rc == 0)
        rc = Motion_Vmove_SetSpeed(link, axis, rate);
    if (rc == 0)
        rc = Motion_Vmove_SetDir(link, axis, direction != 0 ? 1 : 0);
    if (rc == 0)
        rc = Motion_Vmove_Start(link, axis);
    return rc;
}

bool MachineConnection::RestartComPortDevice()
{
    ConnectResult ignored;
    return RestartComPortDevice(ignored);
}

// Returns true only when the restart was done. Port and identity are copied under the lock, and
// the restart itself runs without it.
bool MachineConnection::RestartComPortDevice(ConnectResult& result)
{
    std::uint8_t port = kNoComPort;
    std::string identity;
    {
        std::lock_guard lock(mutex_);
        port = currentPort_;
        identity = identity_;
    }
    // Only the device seen at connection time; never another on that port.
    if (port < 1 || port > kComPortRows || identity.empty() || !restart_.restart)
        return false;
    std::string node;
    const auto outcome = restart_.restart(port, identity, node);
    // The denial is reported once in the life of this object, so repeated automatic attempts do
    // not repeat the message.
    if (outcome == DeviceRestart::Outcome::Denied && !deniedShown_) {
        deniedShown_ = true;
        result.messages.push_back("UsbResetDenied");
        result.deniedNode = node;
    }
    return outcome == DeviceRestart::Outcome::Done;
}

MachineConnection& TheMachineConnection()
{
    // Built on the first call, which C++ makes safe even when several threads arrive together.
    static MachineConnection connection;
    return connection;
}

void ScanComPorts() { TheMachineConnection().ScanComPorts(); }
ConnectResult FindDevices() { return TheMachineConnection().FindDevices(); }
ConnectResult AutoConnectController() { return TheMachineConnection().AutoConnectController(); }
ConnectResult ConnectControllerPort(std::uint8_t port) { return TheMachineConnection().ConnectControllerPort(port); }
ConnectResult CheckControllerModel() { return TheMachineConnection().CheckControllerModel(); }
int DisconnectController() { return TheMachineConnection().DisconnectController(); }
bool IsControllerConnected() { return TheMachineConnection().IsControllerConnected(); }
void FormatConnectionName(std::string& text) { TheMachineConnection().FormatConnectionName(text); }
int StepMoveAxis(std::uint8_t axis, double distance) { return TheMachineConnection().StepMoveAxis(axis, distance); }
int StartJog(std::uint8_t axis, bool fast, int direction)
{
    return TheMachineConnection().StartJog(axis, fast, direction);
}
int StartJogAtSpeed(std::uint8_t axis, double speed, int direction)
{
    return TheMachineConnection().StartJogAtSpeed(axis, speed, direction);
}
bool RestartComPortDevice() { return TheMachineConnection().RestartComPortDevice(); }
