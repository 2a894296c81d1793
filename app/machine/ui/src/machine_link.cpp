/*
 * Ties the machine connection to the UI: events from the connection and results from the executor
 * both travel through the poster, which queues them to the thread of its context object. Change
 * listeners are therefore called from that thread's event loop.
 */
#include "machine_ui/machine_link.h"

#include <QMetaObject>

#include "settings/settings_globals.h"

namespace machine {

// Queued even when called from the context's own thread, so deliver never runs inside Post.
void QtResultPoster::Post(std::function<void()> deliver)
{
    QMetaObject::invokeMethod(&context_, std::move(deliver), Qt::QueuedConnection);
}

MachineLink::MachineLink(MachineConnection& connection)
    : connection_(connection), executor_(std::make_unique<LinkExecutor>(poster_))
{
    // The accepted model becomes CardType on the UI thread, before the news.
    connection_.SetEvents({[this] { poster_.Post([this] { NotifyChanged(); }); },
                           [this](std::int32_t cardType) {
                               poster_.Post([cardType] { g_SysConfig.CardType = cardType; });
                           }});
}

int MachineLink::AddChangeListener(std::function<void()> listener)
{
    // The counter only goes up, so the id of a removed listener isn't given to a later one.
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void MachineLink::RemoveChangeListener(int id) { listeners_.erase(id); }

void MachineLink::NotifyChanged()
{
    // A copy, because a listener may add or remove listeners while the loop runs. One removed
    // during the round is still called in that round.
    const auto now = listeners_;
    for (const auto& entry : now)
        entry.second();
}

// Queued tasks run before the thread ends; their results are dropped with
// the poster's context.
MachineLink::~MachineLink()
{
    // The executor goes first, while the connection its tasks use is still in place; then the
    // event handlers that capture this object are cleared.
    executor_.reset();
    connection_.SetEvents({});
}

// Reserves the executor before handing out the handle. Each call needs a matching ReleaseFromJob.
ControllerHandle MachineLink::ReserveForJob()
{
    executor_->Reserve();
    return connection_.Handle();
}

void MachineLink::ReleaseFromJob() { executor_->Release(); }

void MachineLink::CheckAfterDeviceChange()
{
    if (executor_->Busy() || !connection_.IsControllerConnected())
        return;
    // The handle is fetched inside the task, because the link may have closed between posting and
    // running. A nonzero answer from the check drops the connection.
    executor_->Post(TaskKind::Short, [this] {
        const ControllerHandle link = connection_.Handle();
        if (link != nullptr && QMXCheckConnect(link) != 0)
            connection_.DisconnectController();
    });
}

} // namespace machine
