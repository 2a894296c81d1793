// What the clip-box dialog needs of the controller: whether one is
// connected, and the clip-box trace, sent without waiting for the reply.
#pragma once

#include <cstdint>

class MachineConnection;

namespace machine {
class LinkExecutor;
}

namespace qm::ui {

class ClipBoxLink {
public:
    virtual ~ClipBoxLink() = default;
    virtual bool IsConnected() const = 0;
    // Queues the trace; its result is not reported.
    virtual void MoveEdge(std::uint8_t flag, std::uint8_t mode, float a, float b, float c, float d) = 0;
};

// Over the program's connection: the trace runs on the link executor, so
// the UI thread never waits for the controller.
class ConnectionClipBoxLink final : public ClipBoxLink {
public:
    ConnectionClipBoxLink(MachineConnection& connection, machine::LinkExecutor& executor)
        : connection_(connection), executor_(executor)
    {
    }
    bool IsConnected() const override;
    void MoveEdge(std::uint8_t flag, std::uint8_t mode, float a, float b, float c, float d) override;

private:
    MachineConnection& connection_;
    machine::LinkExecutor& executor_;
};

} // namespace qm::ui
