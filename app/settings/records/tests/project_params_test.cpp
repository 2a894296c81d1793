/*
 * Pins the 48-byte layout of the project parameters against images typed by hand, in both
 * directions, and checks that short input is refused. Decoding is compared field by field here, so
 * a swap made alike in the writer and the reader cannot hide.
 */
#include "settings/project_params_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToVector(const std::array<std::uint8_t, kProjectParamsSize>& a) { return Bytes(a.begin(), a.end()); }

// Only the two copy counts are non-zero by default, each 1 with its low byte first.
TEST(ProjectParamsCodec, DefaultBlockMatchesHandTypedGolden)
{
    static_assert(kProjectParamsSize == 48);
    Bytes golden(48, 0);
    golden[40] = 0x01; // ArrayNumX
    golden[44] = 0x01; // ArrayNumY
    EXPECT_EQ(ToVector(EncodeProjectParams(ProjectParams{})), golden);
}

// Neighbouring fields of the same type get different values, so exchanging two of them changes the
// image.
TEST(ProjectParamsCodec, EveryFieldLandsAtItsOffsetAndReadsBack)
{
    ProjectParams p;
    p.LaserHeadPos = HEAD_CENTER;
    p.UserOrigin.UserOriginSet = 1;
    p.UserOrigin.UserOriginX = 0.1;
    p.UserOrigin.UserOriginY = -250.0;
    p.ArrayParam.ArrayOffsetX = 2.5;
    p.ArrayParam.ArrayOffsetY = 0.8;
    p.ArrayParam.ArrayNumX = 3;
    // In two's complement -2 is 0xFFFFFFFE, hence fe ff ff ff in the image.
    p.ArrayParam.ArrayNumY = -2; // stored as it is; loaders check ranges

    const Bytes expected = {
        0x08, 0x00, 0x00, 0x00,                         // 0 LaserHeadPos
        0x01, 0x00, 0x00, 0x00,                         // 4 UserOriginSet
        0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xb9, 0x3f, // 8 UserOriginX 0.1
        0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x6f, 0xc0, // 16 UserOriginY -250.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40, // 24 ArrayOffsetX 2.5
        0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xe9, 0x3f, // 32 ArrayOffsetY 0.8
        0x03, 0x00, 0x00, 0x00,                         // 40 ArrayNumX
        0xfe, 0xff, 0xff, 0xff,                         // 44 ArrayNumY
    };
    EXPECT_EQ(ToVector(EncodeProjectParams(p)), expected);

    ProjectParams decoded;
    ASSERT_TRUE(DecodeProjectParams(expected, decoded));
    EXPECT_EQ(decoded.LaserHeadPos, 8);
    EXPECT_EQ(decoded.UserOrigin.UserOriginSet, 1);
    EXPECT_EQ(decoded.UserOrigin.UserOriginX, 0.1);
    EXPECT_EQ(decoded.UserOrigin.UserOriginY, -250.0);
    EXPECT_EQ(decoded.ArrayParam.ArrayOffsetX, 2.5);
    EXPECT_EQ(decoded.ArrayParam.ArrayOffsetY, 0.8);
    EXPECT_EQ(decoded.ArrayParam.ArrayNumX, 3);
    EXPECT_EQ(decoded.ArrayParam.ArrayNumY, -2);
}

TEST(ProjectParamsCodec, ShortInputFailsAndLeavesBlockUnchanged)
{
    // The fill is non-zero so that a partial read would show: ArrayNumX, at 40 to 43, lies wholly
    // within the 47 bytes and would become 0x11111111 instead of staying 5.
    const Bytes stored(48, 0x11);
    ProjectParams p;
    p.ArrayParam.ArrayNumX = 5;
    EXPECT_FALSE(DecodeProjectParams(std::span(stored.data(), 47), p));
    EXPECT_FALSE(DecodeProjectParams({}, p));
    EXPECT_EQ(p.ArrayParam.ArrayNumX, 5);

    // Used directly, the reader can be examined after the failure: it is marked as failed but has
    // not moved.
    qm::ByteReader in(stored.data(), 47);
    EXPECT_FALSE(ReadProjectParams(in, p));
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.offset(), 0u);
}

} // namespace
