// One-table tests of exports: each row calls one export, names the message
// the simulator must receive (transcribed from the message layouts), a
// canned reply and the result and outputs; then the failure values on a
// silent controller and with no handle.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "machine_outputs.h"
#include "sim_controller.h"
#include "test_hex.h"
#include "transfer_fixture.h"

namespace ztest {

using Call = std::function<int(ControllerHandle, Outputs&)>;

struct Row {
    std::string name;
    Call call;
    std::string message; // from the length field, "ss ss" for the sequence; "" sends nothing
    std::string reply;   // data of the canned reply
    int result;
    std::string outputs;
    int silent = LINK_ERR_NO_REPLY;
    int no_handle = LINK_ERR_BAD_HANDLE;
};

// The message of a row with the sequence number filled in.
inline std::string message_with(const std::string& message, std::uint16_t sequence)
{
    std::string text(message);
    char s[8];
    std::snprintf(s, sizeof s, "%02X %02X", sequence & 0xFF, sequence >> 8);
    const auto at = text.find("ss ss");
    return at == std::string::npos ? text : text.replace(at, 5, s);
}

inline std::uint16_t code_of(const std::string& message)
{
    const sim::Bytes m = sim::from_hex(message_with(message, 0));
    return static_cast<std::uint16_t>(m[2] | (m[3] << 8));
}

// Each row sends its message, takes its canned reply and gives its result.
inline void expect_rows(sim::SimController& controller, ControllerHandle handle, const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = controller.requests().size();
        if (!row.message.empty()) {
            const sim::Bytes data = sim::from_hex(row.reply);
            controller.set_command(code_of(row.message), {0, [data](sim::ControllerModel&, const sim::Request&) {
                return sim::Answer{0, data};
            }});
        }
        Outputs out;
        EXPECT_EQ(row.call(handle, out), row.result);
        EXPECT_EQ(out.changed(), row.outputs);
        const auto log = controller.requests();
        if (row.message.empty()) {
            EXPECT_EQ(log.size(), before);
            continue;
        }
        ASSERT_EQ(log.size(), before + 1);
        const sim::Bytes& raw = log.back().raw;
        ASSERT_GE(raw.size(), 10u);
        EXPECT_EQ(hex(std::span(raw).subspan(2, raw.size() - 4)), message_with(row.message, log.back().sequence));
    }
}

// With no handle each row gives its failure value, sends nothing and
// leaves its outputs.
inline void expect_rows_without_handle(const sim::SimController& controller, const std::vector<Row>& rows)
{
    const std::size_t before = controller.requests().size();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Outputs out;
        EXPECT_EQ(row.call(nullptr, out), row.no_handle);
        EXPECT_EQ(out.changed(), "");
    }
    EXPECT_EQ(controller.requests().size(), before);
}

// On a controller that answers nothing (the handle's timeout set short)
// each row gives its silent value and leaves its outputs.
inline void expect_rows_silent(sim::SimController& controller, ControllerHandle handle, const std::vector<Row>& rows)
{
    ASSERT_EQ(QMXSetTimeOut(handle, 50), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.message.empty())
            controller.script(code_of(row.message), {sim::Fault::Kind::Silent});
        Outputs out;
        EXPECT_EQ(row.call(handle, out), row.silent);
        EXPECT_EQ(out.changed(), "");
    }
}

// A whole frame, as taken at a sequence number, with its checksum.
struct Golden {
    const char* name;
    Call call;
    std::uint16_t sequence;
    const char* frame;
};

// Each golden frame's own checksum is right, and the export sends it with
// the sequence the link stamped and the checksum recomputed.
inline void expect_goldens(const sim::SimController& controller, ControllerHandle handle,
                           const std::vector<Golden>& goldens)
{
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(with_sequence(g.frame, g.sequence), g.frame);
        Outputs out;
        g.call(handle, out);
        const auto log = controller.requests();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(hex(log.back().raw), with_sequence(g.frame, log.back().sequence));
    }
}

} // namespace ztest
