/*
 * Reads the controller's state once per tick, closes a link that fails repeatedly and tries once
 * to bring it back. The tick that closes the link reports no change; the next one finds no handle
 * and goes to Reconnect. PollClosedLink, the disconnect count and the last state carry what
 * Reconnect needs from one tick to the next.
 */
#include "machine/status_poll.h"

namespace machine {

const char* MachineStateKey(std::uint8_t state)
{
    switch (state) {
    case 1:
        return "Idle";
    case 2:
        return "Homing";
    case 3:
        return "Running";
    case 5:
        return "Pausing";
    case 21:
        return "Cliping";
    case 22:
        return "Edging";
    default:
        return "Connected";
    }
}

bool StatusPoll::MachineMoving(std::uint8_t state)
{
    switch (state) {
    case 2:
    case 3:
    case 5:
    case 21:
    case 22:
        return true;
    default:
        return false;
    }
}

PollReport StatusPoll::Reconnect()
{
    PollReport report;
    const bool closedByPoll = PollClosedLink;
    // Cleared before the attempt, so a failed reconnect is not repeated on the next tick.
    PollClosedLink = false;
    // A user's Disconnect since the close stands.
    if (closedByPoll && connection_.UserDisconnects() == userDisconnectsAtClose_) {
        // A bus reset could stop a job the controller still runs on its own.
        if (!MachineMoving(lastState_))
            connection_.RestartComPortDevice(report.reconnect);
        const ConnectResult again = connection_.ConnectControllerPort(connection_.CurrentComPort());
        report.reconnect.messages.insert(report.reconnect.messages.end(), again.messages.begin(),
                                         again.messages.end());
        report.reconnect.errorBox = report.reconnect.errorBox || again.errorBox;
        report.reconnect.code = again.code;
        // Success leaves changed false; the next tick's state read supplies the name and key.
        if (connection_.IsControllerConnected())
            return report;
    }
    report.changed = true;
    report.stateKey = "UnConnected";
    return report;
}

PollReport StatusPoll::Tick()
{
    const ControllerHandle link = connection_.Handle();
    if (link == nullptr)
        return Reconnect();
    int32_t timeout = kLinkTimeoutMs;
    const bool timeoutRead = QMXGetTimeOut(link, &timeout) == 0;
    QMXSetTimeOut(link, kPollTimeoutMs);
    unsigned char state = 0;
    const int rc = QMXGetState(link, &state);
    // Puts back the link's own time-out before the result is looked at, so other calls do not
    // inherit the short one.
    QMXSetTimeOut(link, timeoutRead ? timeout : kLinkTimeoutMs);
    PollReport report;
    if (rc != 0) {
        // Consecutive failures only: one lost answer hours ago does not count.
        if (++PollFailCount >= kPollFailuresToClose) {
            PollFailCount = 0;
            // Remembered at the close, so that a later Disconnect by the user shows as a different
            // count.
            userDisconnectsAtClose_ = connection_.UserDisconnects();
            connection_.DisconnectController();
            PollClosedLink = true;
        }
        return report;
    }
    PollFailCount = 0;
    lastState_ = state;
    report.changed = true;
    connection_.FormatConnectionName(report.connectionName);
    report.stateKey = MachineStateKey(state);
    return report;
}

} // namespace machine
