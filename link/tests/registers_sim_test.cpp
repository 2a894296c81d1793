/*
 * Writes and reads holding registers and coils over the simulated serial port and checks both
 * ends: the values the controller holds or returns, and the raw request it recorded last. The raw
 * bytes show which function code and frame ending were used, which the return code cannot tell.
 * The last test separates calls refused before sending, by comparing the request count, from those
 * the controller turns down.
 */
#include <array>
#include <vector>

#include "pty_fixture.h"
#include "sim_frame.h"

namespace {

using Registers = ztest::PtyLinkTest;

TEST_F(Registers, HundredRegistersTravelWithTheLongFrameMarker)
{
    open();
    std::vector<std::uint16_t> values(100);
    // Each value differs from its neighbours and has unlike high and low bytes, so shifted
    // registers or swapped bytes would show.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint16_t>(0xA500 + i * 3);
    ASSERT_EQ(QMXModbus_Set4x(handle_, 200, 100, values.data()), 0);
    const sim::Bytes write = controller_.requests().back().raw;
    // 7 bytes of header, 100 registers of 2 bytes and 2 closing bytes make 209. The closing pair,
    // where Modbus RTU has its CRC, must be FF FF.
    ASSERT_EQ(write.size(), 209u);
    EXPECT_EQ(write[207], 0xFF);
    EXPECT_EQ(write[208], 0xFF);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(controller_.register_value(200 + i), values[i]) << i;

    for (std::size_t i = 0; i < 100; ++i)
        controller_.set_register(500 + i, static_cast<std::uint16_t>(0x1234 + i));
    std::vector<std::uint16_t> read(100, 0);
    ASSERT_EQ(QMXModbus_Get4x(handle_, 500, 100, read.data()), 0);
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_EQ(read[i], 0x1234 + i) << i;
}

TEST_F(Registers, CoilsSingleAndManyWithHighBitsCleared)
{
    open();
    const std::uint8_t on = 0x01;
    const std::uint8_t off = 0xFE; // bit 0 clear, the rest ignored
    ASSERT_EQ(QMXModbus_Set0x(handle_, 40, 1, &on), 0);
    EXPECT_TRUE(controller_.coil(40));
    // Byte 1 is the function code: 5 writes a single coil, and the ten coils further down go out
    // with 15.
    EXPECT_EQ(controller_.requests().back().raw[1], 5);
    ASSERT_EQ(QMXModbus_Set0x(handle_, 40, 1, &off), 0);
    EXPECT_FALSE(controller_.coil(40));

    const std::array<std::uint8_t, 2> bits{0b10110101, 0b11111110};
    ASSERT_EQ(QMXModbus_Set0x(handle_, 100, 10, bits.data()), 0);
    EXPECT_EQ(controller_.requests().back().raw[1], 15);
    // Filled with 0xEE so that bits 2 to 7 of the second byte start partly set; the read has to
    // clear them and not just leave them alone. Of 0b11111110 only the two low bits, 0b10, belong
    // to coils 8 and 9.
    std::array<std::uint8_t, 2> back{0xEE, 0xEE};
    ASSERT_EQ(QMXModbus_Get0x(handle_, 100, 10, back.data()), 0);
    EXPECT_EQ(back[0], bits[0]);
    EXPECT_EQ(back[1], 0b10) << "only coils 8 and 9 in the second byte";
}

TEST_F(Registers, RefusedBeforeSendingOrByTheController)
{
    open();
    std::vector<std::uint16_t> values(130, 1);
    std::vector<std::uint8_t> bits(300, 0xFF);
    const std::size_t before = controller_.requests().size();
    // The calls run while this table is being built, so all of them are done before the request
    // count is compared. Each refused count is one past its limit: 1968 coils written, 2000 read,
    // 123 registers written, 125 read.
    const struct {
        const char* name;
        int rc;
        int expected;
    } cases[] = {
        {"count 0 sends nothing", QMXModbus_Set4x(handle_, 0, 0, nullptr), 0},
        {"count 0 coils", QMXModbus_Get0x(handle_, 0, 0, nullptr), 0},
        {"1969 coils", QMXModbus_Set0x(handle_, 0, 1969, bits.data()), 501},
        {"2001 coils read", QMXModbus_Get0x(handle_, 0, 2001, bits.data()), 501},
        {"124 registers", QMXModbus_Set4x(handle_, 0, 124, values.data()), 501},
        {"126 registers read", QMXModbus_Get4x(handle_, 0, 126, values.data()), 501},
        {"no buffer", QMXModbus_Get4x(handle_, 0, 2, nullptr), 501},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rc, c.expected) << c.name;
    EXPECT_EQ(controller_.requests().size(), before) << "nothing may be sent";

    // Registers 1020 to 1029 are a legal count, so this one is judged by the address range and
    // gives 522 instead of 501.
    EXPECT_EQ(QMXModbus_Get4x(handle_, 1020, 10, values.data()), 522) << "outside the table";
    EXPECT_EQ(QMXModbus_Set4x(nullptr, 0, 1, values.data()), LINK_ERR_BAD_HANDLE);
}

} // namespace
