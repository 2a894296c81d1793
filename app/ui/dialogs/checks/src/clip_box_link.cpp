/*
 * Passes the clip box's edge moves to the controller as short executor tasks.
 */
#include "checks/clip_box_link.h"

#include "machine/controller_connection.h"
#include "machine/link_executor.h"

namespace qm::ui {

bool ConnectionClipBoxLink::IsConnected() const { return connection_.IsControllerConnected(); }

void ConnectionClipBoxLink::MoveEdge(std::uint8_t flag, std::uint8_t mode, float a, float b, float c, float d)
{
    // The task outlives this call, so it takes the handle when it runs and sends nothing if there
    // is none.
    MachineConnection& connection = connection_;
    executor_.Post(machine::TaskKind::Short, [&connection, flag, mode, a, b, c, d] {
        if (const ControllerHandle link = connection.Handle())
            QMXMoveEdge(link, flag, mode, a, b, c, d);
    });
}

} // namespace qm::ui
