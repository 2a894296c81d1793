// Sends raw messages the exports never build to a fresh simulated
// controller with its stores and machine, and expects each to be exactly
// one violation and to be refused.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "link_registry.h"
#include "link_seams.h"
#include "message_builders.h"
#include "sim_controller.h"
#include "sim_machine.h"
#include "sim_store.h"
#include "sim_tcp.h"
#include "zentrac/zentrac.h"

namespace ztest {

struct Malformed {
    const char* what;
    std::uint16_t code;
    const char* payload;
};

inline void expect_each_a_violation(const std::vector<Malformed>& cases)
{
    sim::SimController controller;
    sim::SimStore store(controller);
    sim::SimMachine machine(controller);
    sim::SimTcpServer server(controller);
    zentrac::seams::set_tcp_port(server.port());
    ControllerHandle handle = nullptr;
    ASSERT_EQ(QMXOpenEth("127.0.0.1", &handle), 0);
    zentrac::LinkRef link = zentrac::FindLink(handle);
    std::size_t seen = 0;
    for (const Malformed& c : cases) {
        const sim::Bytes payload = sim::from_hex(c.payload);
        EXPECT_NE(zentrac::SendBytesCommand(*link, c.code, payload.data(), payload.size()), 0) << c.what;
        const std::size_t now =
            controller.violations().size() + store.violations().size() + machine.violations().size();
        EXPECT_EQ(now, seen + 1) << c.what;
        seen = now;
    }
    link.reset();
    QMXClose(handle);
    server.stop();
    zentrac::seams::reset();
}

} // namespace ztest
