// The poll of the controller's state: one state read per tick with a short
// reply time-out, the close of a link that stopped answering, and one device
// restart and reconnect after such a close.
//
// Tick() talks to the link: run it on the link executor, and skip the tick
// while the executor is busy. It reports the text to show as keys.
#pragma once

#include <cstdint>
#include <string>

#include "machine/controller_connection.h"

namespace machine {

inline constexpr int kPollTimeoutMs = 600;
inline constexpr int kPollFailuresToClose = 2;

// What the state text becomes; unchanged when `changed` is false.
struct PollReport {
    bool changed = false;
    std::string connectionName; // "COM3:laser", empty with "UnConnected"
    std::string stateKey;       // Control-section key
    ConnectResult reconnect;    // messages of a reconnect, to show
};

// The Control-section key of a state byte.
const char* MachineStateKey(std::uint8_t state);

class StatusPoll {
public:
    explicit StatusPoll(MachineConnection& connection) : connection_(connection) {}

    PollReport Tick();

    int PollFailCount = 0;
    bool PollClosedLink = false;

private:
    PollReport Reconnect();
    static bool MachineMoving(std::uint8_t state);

    MachineConnection& connection_;
    std::uint8_t lastState_ = 0;
    int userDisconnectsAtClose_ = 0;
};

} // namespace machine
