// Our CRC against the checksum libmodbus appends to raw RTU requests, read
// back from the master side of a pseudo-terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <modbus.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <vector>

#include "modbus_crc.h"
#include "qm_test/random_seed.h"
#include "sim_frame.h"
#include "test_hex.h"

namespace {

// Sends random raw requests through libmodbus and compares the two checksum bytes it adds with
// those from AppendModbusCrc, then compares ModbusCrc16 with the simulator's own crc16. The
// fixture joins both ends: libmodbus writes to the slave side of the pseudo-terminal and the test
// reads the line from master_. Nothing answers the requests.
class LibmodbusOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        ctx_ = modbus_new_rtu(ptsname(master_), 38400, 'E', 8, 1);
        ASSERT_NE(ctx_, nullptr);
        ASSERT_EQ(modbus_connect(ctx_), 0);
    }
    // Runs even when an ASSERT in SetUp stopped halfway, hence the checks on both members.
    void TearDown() override
    {
        if (ctx_ != nullptr) {
            modbus_close(ctx_);
            modbus_free(ctx_);
        }
        if (master_ >= 0)
            close(master_);
    }

    // What libmodbus puts on the line for a raw request.
    std::vector<std::uint8_t> sent_by_libmodbus(const std::vector<std::uint8_t>& raw)
    {
        EXPECT_EQ(modbus_send_raw_request(ctx_, raw.data(), static_cast<int>(raw.size())),
                  static_cast<int>(raw.size() + 2));
        std::vector<std::uint8_t> out;
        std::uint8_t buffer[512];
        // A read may return only part of a frame. Five seconds of silence ends the loop, and the
        // short result then fails the caller's size check.
        while (out.size() < raw.size() + 2) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 5000) != 1)
                break;
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    }

    int master_ = -1;
    modbus_t* ctx_ = nullptr;
};

TEST_F(LibmodbusOnPty, OurCrcEqualsTheChecksumLibmodbusAppends)
{
    const std::uint64_t seed = qm::test::RandomSeed(8191);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    for (int i = 0; i < 3000; ++i) {
        // Gives 2 to 128 bytes; a raw request needs at least its slave and function bytes.
        std::vector<std::uint8_t> raw(2 + rng() % 127);
        for (auto& b : raw)
            b = static_cast<std::uint8_t>(rng());
        raw[0] = 8;
        auto line = sent_by_libmodbus(raw);
        ASSERT_EQ(line.size(), raw.size() + 2) << ztest::hex(raw);
        std::vector<std::uint8_t> ours = raw;
        // Makes room for the two checksum bytes, which are computed over the original length.
        ours.resize(raw.size() + 2);
        zentrac::AppendModbusCrc(ours, raw.size());
        ASSERT_EQ(ztest::hex(ours), ztest::hex(line));
        ASSERT_EQ(sim::crc16(raw), zentrac::ModbusCrc16(raw));
    }
}

} // namespace
