/*
 * Pins down the byte order and the failure rules of the writer and reader: values are
 * little-endian, and a read past the end fails for good while the position stays where it was.
 */
#include "platform/byte_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ByteIo, RoundTripsEveryWidthLittleEndian)
{
    std::vector<std::uint8_t> buf;
    qm::ByteWriter w(buf);
    w.u8(0x12);
    w.u16(0x3456);
    w.i32(-2);
    w.f32(1016.0f);
    w.f64(0.1);
    ASSERT_EQ(buf.size(), 1u + 2 + 4 + 4 + 8);
    // 0x3456 starts at offset 1 with its low byte; -2 follows as FE FF FF FF at offsets 3 to 6.
    EXPECT_EQ(buf[1], 0x56);
    EXPECT_EQ(buf[2], 0x34);
    EXPECT_EQ(buf[3], 0xFE);
    EXPECT_EQ(buf[6], 0xFF);

    qm::ByteReader r(buf);
    EXPECT_EQ(r.u8(), 0x12);
    EXPECT_EQ(r.u16(), 0x3456);
    EXPECT_EQ(r.i32(), -2);
    EXPECT_EQ(r.f32(), 1016.0f);
    EXPECT_EQ(r.f64(), 0.1);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteIo, ShortReadFailsWithoutMovingAndStaysFailed)
{
    const std::uint8_t data[3] = {1, 2, 3};
    qm::ByteReader r(data, sizeof data);
    EXPECT_EQ(r.u16(), 0x0201);
    // One byte is left after the u16, so four cannot be read.
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.offset(), 2u);
    EXPECT_EQ(r.u8(), 0u) << "a failed reader returns zero even where bytes remain";
    std::uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(r.bytes(out, 4));
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(r.view(1).empty());
}

TEST(ByteIo, SeekAndSkipAreBounded)
{
    const std::uint8_t data[4] = {1, 2, 3, 4};
    qm::ByteReader r(data, sizeof data);
    // The end itself, offset 4, is a valid position; 5 is not.
    EXPECT_TRUE(r.seek(4));
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.skip(1));
    EXPECT_FALSE(r.ok());
    qm::ByteReader r2(data, sizeof data);
    EXPECT_FALSE(r2.seek(5));
}

} // namespace
