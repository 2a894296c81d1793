/*
 * Checks the frame checksum against fixed frames, around the 128-byte limit and against the
 * simulator's own calculation. The fixed frames pin down the values and the byte order; the random
 * ones then compare the two implementations over many lengths. Callers of AppendModbusCrc make
 * room for the two checksum bytes first.
 */
#include <gtest/gtest.h>

#include <random>

#include "modbus_crc.h"
#include "qm_test/random_seed.h"
#include "sim_frame.h"
#include "test_hex.h"

namespace {

using ztest::bytes;
using ztest::hex;
using zentrac::AppendModbusCrc;
using zentrac::ModbusCrc16;

struct CrcCase {
    const char* frame;
    const char* with_crc;
};

// Known Modbus RTU checksums, low byte first on the wire.
const CrcCase kCrcCases[] = {
    {"08 03 00 00 00 01", "08 03 00 00 00 01 84 93"},
    {"01 03 00 00 00 0A", "01 03 00 00 00 0A C5 CD"},
    {"08 05 00 00 FF 00", "08 05 00 00 FF 00 8C A3"},
    {"08 10 00 00 00 02", "08 10 00 00 00 02 41 51"},
    {"08 46 06 00 00 00 00 00", "08 46 06 00 00 00 00 00 66 0F"}, // keep-alive
    {"08 46 06 00 84 05 00 00", "08 46 06 00 84 05 00 00 5E FE"}, // axis-count query, sequence 0
};

TEST(ModbusCrc, KnownFramesCarryTheirChecksumLowByteFirst)
{
    for (const auto& c : kCrcCases) {
        auto frame = bytes(c.frame);
        // AppendModbusCrc writes into the frame, so the two bytes must exist; its second argument
        // counts just the bytes before them.
        frame.resize(frame.size() + 2);
        AppendModbusCrc(frame, frame.size() - 2);
        EXPECT_EQ(hex(frame), c.with_crc);
    }
    const std::string check = "123456789";
    EXPECT_EQ(ModbusCrc16({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0x4B37);
}

TEST(ModbusCrc, FramesOver128CoveredBytesCarryFFFF)
{
    for (std::size_t covered : {std::size_t{127}, std::size_t{128}, std::size_t{129}, std::size_t{200},
                                std::size_t{4094}}) {
        // 128 covered bytes still get a real CRC and 129 get the marker; 4094 + 2 makes the
        // largest frame, 4096 bytes.
        std::vector<std::uint8_t> frame(covered + 2, 0x11);
        AppendModbusCrc(frame, covered);
        const bool marker = frame[covered] == 0xFF && frame[covered + 1] == 0xFF;
        EXPECT_EQ(marker, covered > 128) << covered;
    }
}

TEST(ModbusCrc, LibraryAndSimulatorAgreeOnRandomFrames)
{
    const std::uint64_t seed = qm::test::RandomSeed(4057);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    for (int i = 0; i < 5000; ++i) {
        // 1 to 300 bytes, so lengths on both sides of the 128-byte limit are drawn.
        std::vector<std::uint8_t> frame(1 + rng() % 300);
        for (auto& b : frame)
            b = static_cast<std::uint8_t>(rng());
        ASSERT_EQ(zentrac::FrameChecksum(frame), sim::checksum(frame)) << hex(frame);
    }
}

} // namespace
