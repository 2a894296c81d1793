/*
 * Exercises the port against pseudo-terminals, so real termios calls run without hardware: the
 * port opens the slave by its path while the test plays the far end on the master. The pair keeps
 * its own slave descriptor, through which a test can inspect what the port applied, as the
 * settings belong to the terminal and not to one descriptor. The cases cover the computed
 * settings, bytes crossing both ways, exclusive use, refused paths and a hang-up.
 */
#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <vector>

#include "pty_pair.h"

namespace {

using qm::SerialOpenResult;
using qm::SerialPort;

// Reads exactly n bytes from fd, waiting for each chunk at most a second.
std::vector<std::uint8_t> read_exactly(int fd, std::size_t n)
{
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 256> buf{};
    while (out.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            break;
        // Capping the read at n - out.size() leaves later bytes in the queue. A timeout or an
        // error gives a short result, which the caller's comparison then reports.
        const ssize_t got = ::read(fd, buf.data(), std::min(buf.size(), n - out.size()));
        if (got <= 0)
            break;
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    return out;
}

TEST(SerialLineSettings, RawThirtyEightFourHundredEightEvenOne)
{
    serial_test::PtyPair pty;
    termios cooked{};
    ASSERT_EQ(::tcgetattr(pty.slave, &cooked), 0);
    const termios t = qm::LinkLineSettings(cooked);
    EXPECT_EQ(cfgetispeed(&t), B38400);
    EXPECT_EQ(cfgetospeed(&t), B38400);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(t.c_cflag & PARENB, 0u);
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST(SerialPortOnPty, OpensRawSoControlBytesCrossIntact)
{
    serial_test::PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path), SerialOpenResult::Ok);

    termios seen{};
    ASSERT_EQ(::tcgetattr(pty.slave, &seen), 0);
    EXPECT_EQ(seen.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(cfgetospeed(&seen), B38400);

    // Includes bytes that a cooked line would act on: 0x03 raises a signal, 0x0D may become 0x0A,
    // 0x11 and 0x13 are flow control and 0x04 ends the input. 0xFF would arrive doubled if PARMRK
    // were set.
    const std::vector<std::uint8_t> bytes{0x08, 0x03, 0x0A, 0x0D, 0x11, 0x13, 0x1A, 0x7F, 0xFF, 0x00, 0x04};
    const auto out = port.write(bytes, std::chrono::milliseconds(500));
    EXPECT_EQ(out.written, bytes.size());
    EXPECT_EQ(read_exactly(pty.master, bytes.size()), bytes) << "to the far end";

    ASSERT_EQ(::write(pty.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(read_exactly(port.fd(), bytes.size()), bytes) << "from the far end, no echo";
}

TEST(SerialPortOnPty, HeldExclusivelyUntilClosed)
{
    serial_test::PtyPair pty;
    SerialPort first;
    SerialPort second;
    ASSERT_EQ(first.open(pty.path), SerialOpenResult::Ok);
    // Either guard gives Busy: EBUSY from the open itself, or the flock when the test runs as
    // root.
    EXPECT_EQ(second.open(pty.path), SerialOpenResult::Busy);
    first.close();
    EXPECT_EQ(second.open(pty.path), SerialOpenResult::Ok);
}

TEST(SerialPortOnPty, RefusesWhatIsNoTerminal)
{
    SerialPort port;
    EXPECT_EQ(port.open("/nonexistent/ttyACM0"), SerialOpenResult::NotFound);
    // /dev/null opens without error, so this case gets as far as the isatty check.
    EXPECT_EQ(port.open("/dev/null"), SerialOpenResult::NotATerminal);
    EXPECT_FALSE(port.is_open());
}

TEST(SerialPortOnPty, WriteAfterHangUpReportsTheDeviceLost)
{
    serial_test::PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path), SerialOpenResult::Ok);
    // With the master closed a write to the slave fails with EIO, which the loop takes as a lost
    // device and not as a full queue.
    pty.close_master();
    const std::vector<std::uint8_t> bytes(10, 0x55);
    const auto out = port.write(bytes, std::chrono::milliseconds(500));
    EXPECT_EQ(out.written, 0u);
    EXPECT_TRUE(out.device_lost);
}

} // namespace
