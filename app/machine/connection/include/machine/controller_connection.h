// The main program's one controller connection: the COM-port table, the
// device search, the automatic and the chosen connection, the model check,
// and the two axis moves of the jog buttons.
//
// The state lives in one MachineConnection; the free functions of the same
// names forward to the program's instance. Every function that talks to the
// link is meant to run on the link executor (link_executor.h), never on the
// UI thread. No function shows anything: results carry the message keys
// the caller shows once the outermost call has returned.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "zentrac/zentrac.h"

// The open link, or null when no controller is connected. Written only by
// the connection; read by the worker's jobs and the wait dialog.
extern std::atomic<ControllerHandle> g_ControllerHandle;

inline constexpr int ERR_NOT_CONNECTED = 8;
// The controller answered but its model is not accepted; the link is closed.
inline constexpr int ERR_MODEL_REJECTED = 50;

inline constexpr std::uint8_t kNoComPort = 255;
inline constexpr int kComPortRows = 99;
inline constexpr int kProbeTimeoutMs = 300;
inline constexpr int kChosenPortTimeoutMs = 500;
inline constexpr int kLinkTimeoutMs = 3000;

struct ComPortEntry {
    std::uint8_t port = kNoComPort;
    std::uint8_t answered = 0;
    char name[32] = {};
    char MachineName[12] = {};
};

using ComPortTable = std::array<ComPortEntry, kComPortRows>;

// What a connection call did, for its caller to show.
struct ConnectResult {
    int code = 0;
    std::vector<std::string> messages; // Control-section keys, in order
    bool errorBox = false;             // "CardTypeErr" goes into the parentless "Error" box
    std::string deniedNode;            // the device node "UsbResetDenied" names
};

// What the connection tells the program; called on the thread that runs
// the connection call.
struct ConnectionEvents {
    std::function<void()> connectionChanged;
    std::function<void(std::int32_t cardType)> modelAccepted;
};

// The platform calls of the device restart; tests put fakes in.
struct DeviceRestart {
    enum class Outcome { Done, Skipped, Denied, Failed };
    // The USB identity of the port's device now; empty when none.
    std::function<std::string(int port)> identify;
    // Restarts the port's device when it still has the identity. `node`
    // names what was refused on Denied.
    std::function<Outcome(int port, const std::string& identity, std::string& node)> restart;
};

// Opens a probe link to a port with a reply time-out (QMXPeakCom's form).
using LinkOpener = std::function<int(int port, int timeoutMs, ControllerHandle* handle)>;

class MachineConnection {
public:
    MachineConnection();

    void SetEvents(ConnectionEvents events);
    void SetDeviceRestart(DeviceRestart restart);
    void SetLinkOpener(LinkOpener opener);

    void ScanComPorts();
    ConnectResult FindDevices();
    ConnectResult AutoConnectController();
    ConnectResult ConnectControllerPort(std::uint8_t port);
    ConnectResult CheckControllerModel();
    int DisconnectController();
    // Disconnect by the user: the poll does not reconnect after it.
    int UserDisconnect();
    bool IsControllerConnected() const;
    void FormatConnectionName(std::string& text) const;
    int StepMoveAxis(std::uint8_t axis, double distance);
    int StartJog(std::uint8_t axis, bool fast, int direction);
    int StartJogAtSpeed(std::uint8_t axis, double speed, int direction);
    bool RestartComPortDevice();
    bool RestartComPortDevice(ConnectResult& result);

    ControllerHandle Handle() const { return g_ControllerHandle.load(); }
    std::uint8_t CurrentComPort() const;
    ComPortTable Table() const;
    // The tooltip of a row: the device path and the last open error.
    std::string PortDetails(std::uint8_t port) const;
    int UserDisconnects() const { return userDisconnects_.load(); }

private:
    // 0, or the opener's error (the reason is kept for PortDetails).
    int ProbePort(int port, int timeoutMs, ControllerHandle& handle, ConnectResult& result);
    void Adopt(ControllerHandle handle, std::uint8_t port);
    void KeepLink(ConnectResult& result);
    bool ReadName(ControllerHandle handle, std::string& name);
    void SetRowName(std::uint8_t port, const std::string& name, bool answered);
    void Changed();

    mutable std::mutex mutex_; // the table, the port and the details
    ComPortTable table_{};
    std::uint8_t currentPort_ = kNoComPort;
    std::string identity_;
    std::array<std::string, kComPortRows + 1> lastError_{};
    ConnectionEvents events_;
    DeviceRestart restart_;
    LinkOpener opener_;
    bool deniedShown_ = false;
    std::atomic<int> userDisconnects_{0};
};

// The program's instance.
MachineConnection& TheMachineConnection();

void ScanComPorts();
ConnectResult FindDevices();
ConnectResult AutoConnectController();
ConnectResult ConnectControllerPort(std::uint8_t port);
ConnectResult CheckControllerModel();
int DisconnectController();
bool IsControllerConnected();
void FormatConnectionName(std::string& text);
int StepMoveAxis(std::uint8_t axis, double distance);
int StartJog(std::uint8_t axis, bool fast, int direction);
int StartJogAtSpeed(std::uint8_t axis, double speed, int direction);
bool RestartComPortDevice();

// The accepted controller models.
bool IsAcceptedHardwareId(std::uint16_t id);
// The pulse rate of a jog: 0 when unit or speed make none (not finite,
// not above 0, or a rate outside 1..2^31-1).
std::int32_t JogPulseRate(double speed, double unit);
