/*
 * Runs the library over TCP against the simulated controller and compares both sides: codes and
 * outputs at the exports, raw bytes and counts in the controller's log. Opening a link sends the
 * axis-count query itself, so entry 0 of the log belongs to the open and a test's own requests
 * start at entry 1. The last test goes below the exports: it looks up the link behind the handle
 * and calls the message builders on it.
 */
#include <arpa/inet.h>

#include "link_registry.h"
#include "message_builders.h"
#include "sim_fixture.h"
#include "test_hex.h"

namespace {

using sim::Fault;
using ztest::hex;

using LinkOverTcp = ztest::SimLinkTest;

TEST_F(LinkOverTcp, OpenReadsTheAxisCountWithOneValidQuery)
{
    controller_.set_axis_count(4);
    ASSERT_EQ(QMXOpenEth("127.0.0.1", &handle_), 0);
    EXPECT_EQ(QMXGetAxises(handle_), 4);
    std::int32_t timeout = 0;
    EXPECT_EQ(QMXGetTimeOut(handle_, &timeout), 0);
    EXPECT_EQ(timeout, DEFAULT_REPLY_TIMEOUT_MS);
    auto log = controller_.requests();
    ASSERT_EQ(log.size(), 1u);
    // The command code stands in bytes 4 and 5, low byte first: 84 05 is 0x0584, or 1412.
    EXPECT_EQ(hex(log[0].raw), "08 46 06 00 84 05 00 00 5E FE");
}

TEST_F(LinkOverTcp, OtherOpenFormsAndTimeouts)
{
    // The address is passed in network byte order, hence the htonl around the host-order constant.
    ASSERT_EQ(QMXOpenEth2(htonl(INADDR_LOOPBACK), &handle_), 0);
    EXPECT_EQ(QMXGetAxises(handle_), 3);
    ASSERT_EQ(QMXClose(handle_), 0);
    handle_ = nullptr;

    ASSERT_EQ(QMXFastOpen(LINK_TYPE_TCP, "127.0.0.1", 250, &handle_), 0);
    std::int32_t timeout = 0;
    QMXGetTimeOut(handle_, &timeout);
    EXPECT_EQ(timeout, 250);
    EXPECT_EQ(QMXSetTimeOut(handle_, -1), 0); // never "wait for ever"
    QMXGetTimeOut(handle_, &timeout);
    EXPECT_EQ(timeout, 0);
    EXPECT_EQ(QMXGetTimeOut(handle_, nullptr), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(QMXCheckConnect(handle_), 0);
    EXPECT_EQ(QMXGetProgress(handle_), 0.0f);
}

TEST_F(LinkOverTcp, GetStateReturnsEachStateByte)
{
    open();
    // Values such as 99 and 255 must pass through unfiltered. The marker 0x77 (119) is not in the
    // list, so a byte left unwritten would show.
    for (unsigned char s : {1, 2, 3, 5, 21, 22, 0, 99, 255}) {
        controller_.set_state(s);
        unsigned char got = 0x77;
        ASSERT_EQ(state(got), 0);
        EXPECT_EQ(got, s);
    }
    EXPECT_EQ(QMXGetState(handle_, nullptr), LINK_ERR_BAD_ARGUMENT);
    auto log = controller_.requests();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(hex(log[1].raw), "08 46 06 00 E8 03 01 00 A2 3F");
}

TEST_F(LinkOverTcp, ControllerStatusesGiveTheirCodesAndLeaveTheOutputAlone)
{
    open();
    // Some statuses have a code of their own; the others get 100000 added, so 5 gives 100005 and
    // -5 gives 99995. For -100000 the sum would be 0, which reads as success, and for 2147483647
    // it would overflow, so both end as unknown.
    const std::pair<std::int64_t, int> cases[] = {
        {23, 16}, {10100, 15}, {17, 15}, {13, 13}, {24, 17}, {5, 100005},
        {-5, 99995}, {-100000, LINK_ERR_UNKNOWN_STATUS}, {2147483647, LINK_ERR_UNKNOWN_STATUS},
    };
    for (const auto& [status, code] : cases) {
        controller_.script(1000, {Fault::Kind::Status, status});
        unsigned char got = 0x77;
        EXPECT_EQ(state(got), code) << status;
        EXPECT_EQ(got, 0x77);
    }
}

TEST_F(LinkOverTcp, RepliesInPiecesAreReassembled)
{
    open();
    controller_.set_state(22);
    for (auto [piece, delay] : {std::pair{1, 0}, std::pair{7, 20}, std::pair{2, 5}}) {
        controller_.script(1000, {Fault::Kind::Chunked, piece, delay});
        unsigned char got = 0;
        EXPECT_EQ(state(got), 0) << piece;
        EXPECT_EQ(got, 22);
    }
}

TEST_F(LinkOverTcp, BuildersCheckTheCallersCapacity)
{
    open();
    sim::Bytes data(21);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    controller_.set_command(3000, {0, [&](sim::ControllerModel&, const sim::Request&) {
                                       return sim::Answer{0, data};
                                   }});
    zentrac::LinkRef link = zentrac::FindLink(handle_);
    ASSERT_TRUE(link);
    std::uint8_t buffer[21] = {};
    std::size_t length = 0;
    // The 21 bytes do not fit in 20, so nothing is copied, not even the part that fits: buffer[5]
    // would be 5 otherwise.
    EXPECT_EQ(zentrac::QueryBytes(*link, 3000, buffer, 20, &length), LINK_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(buffer[5], 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(zentrac::QueryBytes(*link, 3000, buffer, 21, &length), 0);
    EXPECT_EQ(length, 21u);
    EXPECT_EQ(buffer[20], 20);
    length = 0;
    // The length 4 counts the zero byte after "A=?". Without an output buffer the capacity is not
    // checked, yet the reply length is still reported.
    EXPECT_EQ(zentrac::SendTextCommand(*link, 3000, "A=?", 4, nullptr, 0, &length), 0);
    EXPECT_EQ(length, 21u);
    std::int32_t value = 5;
    EXPECT_EQ(zentrac::QueryInt(*link, 3000, value), 0);
    EXPECT_EQ(value, 0x03020100);
    std::vector<std::uint8_t> big(4087);
    EXPECT_EQ(zentrac::SendBytesCommand(*link, 3000, big.data(), big.size()), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(zentrac::SendBytesCommand(*link, 3000, big.data(), 65530), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(zentrac::SendBytesCommand(*link, 3000, big.data(), 4086), 0);
    // Two byte queries, one text, one integer and the 4086-byte block make five; the two oversized
    // blocks never left.
    EXPECT_EQ(controller_.count(3000), 5u);
    // An unknown code is answered "not supported".
    EXPECT_EQ(zentrac::SendCommand(*link, 3001), LINK_ERR_NOT_SUPPORTED);
}

} // namespace
