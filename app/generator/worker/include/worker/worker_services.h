// What the work-program builders need of the worker thread that runs them:
// progress, the abort flag, messages to the user and a cancel request. The
// worker of the user interface implements it; the builders call it from the
// worker thread only.
#pragma once

#include <string_view>

// A message a builder shows to the user. The fixed texts are shown as they
// stand; a keyed message is looked up in the language table by its key.
struct WorkerMessage {
    std::string_view text;    // the fixed text, or the language key
    std::string_view caption; // fixed caption; empty for keyed messages
    bool keyed = false;
};

// An open outline on an engrave layer.
inline constexpr WorkerMessage kOpenEngraveOutlineMessage{"雕刻图形必须闭合", "laserWork"};
// A shape wider than the overlap of the two heads.
inline constexpr WorkerMessage kHeadOverlapMessage{"图形大小超过激光头重叠区域，不能加工", "laserDoubleWork"};
// A value that does not fit its field of the work program.
inline constexpr WorkerMessage kValueOutOfRangeMessage{"ProgramValueOutOfRange", "", true};
// A shape taller than one feed band.
inline constexpr WorkerMessage kShapeTooTallForFeedMessage{"ShapeTallerThanFeedBand", "", true};

class WorkerServices {
public:
    virtual ~WorkerServices() = default;

    // The job's progress, 0.0 at its start; the wait dialog follows it.
    virtual void SetProgress(double value) = 0;
    // Shows the message with an OK button and returns when it is closed.
    virtual void ShowMessage(const WorkerMessage& message) = 0;
    // Marks the job's result as to be discarded (after an error message).
    virtual void SetAborted() = 0;
    virtual bool IsAborted() const = 0;
    // True once the user has asked to cancel; builders look at it between
    // shapes and layers and then stop early.
    virtual bool IsCancelled() const = 0;
};

// Shows an error message, then marks the job as aborted.
inline void ReportJobError(WorkerServices& services, const WorkerMessage& message)
{
    services.ShowMessage(message);
    services.SetAborted();
}
