/*
 * Checks both ends of an exchange without a link. A request is filled through payload() and sealed
 * by finish() before its bytes are compared; a reply is read with bounds checks and its status
 * mapped to a return code. Length and offsets count from the length field itself, giving a header
 * of 6 bytes in a request and 10 in a reply.
 */
#include <gtest/gtest.h>

#include <climits>

#include "command_message.h"
#include "test_hex.h"
#include "zentrac/zentrac.h"

namespace {

using zentrac::MapReplyStatus;
using zentrac::ReplyReader;
using ztest::bytes;
using ztest::hex;

TEST(MapReplyStatus, StatusesMapToTheirCodesAndNeverToSuccess)
{
    // A status without a code of its own gets 100000 added, so 5 gives 100005; sums that overflow
    // or come to 0 give LINK_ERR_UNKNOWN_STATUS.
    const std::pair<std::int32_t, int> cases[] = {
        {0, 0},
        {13, 13},
        {17, 15},
        {10100, 15},
        {23, 16},
        {24, 17},
        {5, 100005},
        {1, 100001},
        {INT32_MAX - 100001, INT32_MAX - 1},
        {INT32_MAX - 100000, INT32_MAX},
        {INT32_MAX - 99999, LINK_ERR_UNKNOWN_STATUS}, // overflows
        {INT32_MAX, LINK_ERR_UNKNOWN_STATUS},
        {-5, 99995},
        {-1, 99999},
        {-99999, 1},
        {-100000, LINK_ERR_UNKNOWN_STATUS}, // would read as success
        {-100001, -1},
        {INT32_MIN, INT32_MIN + 100000},
    };
    for (const auto& [status, code] : cases)
        EXPECT_EQ(MapReplyStatus(status), code) << status;
}

TEST(CommandMessage, BuildsZeroFilledLittleEndianMessages)
{
    zentrac::CommandMessage m(1412);
    m.payload().u8(0xFE);
    m.payload().i32(-2);
    ASSERT_TRUE(m.finish());
    EXPECT_EQ(hex(m.bytes()), "0B 00 84 05 00 00 FE FE FF FF FF");

    zentrac::CommandMessage full(1);
    // 6 + 4086 is 4092, the largest message; one byte more makes finish() fail.
    full.payload().zeros(4086);
    EXPECT_TRUE(full.finish());
    zentrac::CommandMessage over(1);
    over.payload().zeros(4087);
    EXPECT_FALSE(over.finish());
}

TEST(ReplyReader, ReadsOnlyWhatTheReplyHolds)
{
    const auto reply = bytes("0F 00 E8 03 01 00 17 00 00 00 AA BB CC DD EE");
    ReplyReader r(reply);
    EXPECT_EQ(r.status(), 23);
    EXPECT_EQ(r.data().size(), 5u);
    std::int32_t v = 7;
    EXPECT_TRUE(r.i32_at(10, v));
    EXPECT_EQ(static_cast<std::uint32_t>(v), 0xDDCCBBAAu);
    // Needs bytes 12 to 15, but the last one is 14.
    EXPECT_FALSE(r.i32_at(12, v));
    EXPECT_EQ(static_cast<std::uint32_t>(v), 0xDDCCBBAAu); // untouched
    std::uint8_t b = 0;
    EXPECT_TRUE(r.u8_at(14, b));
    EXPECT_FALSE(r.u8_at(15, b));
    // SIZE_MAX + 1 wraps to 0, so a bound computed by adding to the offset would let this through.
    EXPECT_FALSE(r.u8_at(SIZE_MAX, b));

    const auto header_only = bytes("0A 00 E8 03 01 00 00 00 00 00");
    EXPECT_TRUE(ReplyReader(header_only).data().empty());
    const auto short_reply = bytes("08 00 E8 03 01 00 00 00");
    EXPECT_FALSE(ReplyReader(short_reply).has_header());
    EXPECT_TRUE(ReplyReader(short_reply).data().empty());
}

} // namespace
