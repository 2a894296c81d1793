// The program's link executor with its results delivered on the UI thread,
// the reservation of the worker's jobs and the device-change check.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>

#include "machine/controller_connection.h"
#include "machine/link_executor.h"

namespace machine {

// Posts results into the event loop of the thread that made it.
class QtResultPoster final : public ResultPoster {
public:
    void Post(std::function<void()> deliver) override;

private:
    QObject context_;
};

class MachineLink {
public:
    explicit MachineLink(MachineConnection& connection);
    ~MachineLink();

    LinkExecutor& Executor() { return *executor_; }
    MachineConnection& Connection() { return connection_; }

    // For the worker's job starter: parks the executor, hands over the link.
    ControllerHandle ReserveForJob();
    void ReleaseFromJob();

    // Called on the UI thread after every change of the connection.
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int id);

    // After a device change: checks the link on the executor and closes it
    // when it is gone; skipped while the link is reserved or busy.
    void CheckAfterDeviceChange();

private:
    void NotifyChanged();

    MachineConnection& connection_;
    QtResultPoster poster_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
    std::unique_ptr<LinkExecutor> executor_;
};

} // namespace machine
