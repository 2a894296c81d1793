// The register functions against a libmodbus RTU server. The link opens
// COM7, a pseudo-terminal whose far side a relay serves: it answers the
// open's axis-count query itself and passes every standard request to a
// second pseudo-terminal, which libmodbus opened as an RTU server (slave 8),
// and its replies back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <modbus.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "modbus_master.h"
#include "pty_fixture.h"
#include "sim_frame.h"

namespace {

// Checks the register and coil exports against libmodbus acting as the server. Two threads carry
// the traffic: relay() reads the link's frames, answers command frames itself and forwards the
// others, while serve() lets libmodbus answer from mapping_. The tests reach into mapping_
// directly to see what was written or to plant values, and hold mapping_mutex_ while they do. Both
// threads poll wake_, which TearDown signals before it joins them.
constexpr int kPort = 7;

// Keeps the link's limits equal to the library's, so a request the link accepts is not too large
// for the server.
static_assert(zentrac::kMaxWriteCoils == MODBUS_MAX_WRITE_BITS);
static_assert(zentrac::kMaxWriteRegisters == MODBUS_MAX_WRITE_REGISTERS);
static_assert(zentrac::kMaxReadCoils == MODBUS_MAX_READ_BITS);
static_assert(zentrac::kMaxReadRegisters == MODBUS_MAX_READ_REGISTERS);

struct Pty {
    int master = -1;
    int slave = -1;
    std::string path;
    bool open()
    {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return false;
        path = name;
        termios raw{};
        ::tcgetattr(slave, &raw);
        // Without raw mode the terminal would echo and translate bytes, and binary frames would
        // arrive changed.
        cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        return true;
    }
    ~Pty()
    {
        for (int fd : {master, slave})
            if (fd >= 0)
                ::close(fd);
    }
};

// A write may take only part of the data, so this goes on until all of it is out or a write fails.
bool write_all(int fd, const std::uint8_t* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w <= 0)
            return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

class LibmodbusServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(link_side_.open());
        ASSERT_TRUE(server_side_.open());
        std::filesystem::create_symlink(link_side_.path, folder_.com(kPort));
        // 100 coils and 100 holding registers, addresses 0 to 99, and no inputs.
        mapping_ = modbus_mapping_new(100, 0, 100, 0);
        ctx_ = modbus_new_rtu(server_side_.path.c_str(), 38400, 'N', 8, 1);
        ASSERT_NE(ctx_, nullptr);
        ASSERT_EQ(modbus_set_slave(ctx_, 8), 0);
        ASSERT_EQ(modbus_connect(ctx_), 0);
        wake_ = ::eventfd(0, EFD_CLOEXEC);
        // Has to run before QMXOpenCom, which waits for the axis count that relay() supplies.
        relay_ = std::thread([this] { relay(); });
        server_ = std::thread([this] { serve(); });
        ASSERT_EQ(QMXOpenCom(kPort, &handle_), 0);
        ASSERT_EQ(QMXSetTimeOut(handle_, 300), 0);
    }

    void TearDown() override
    {
        if (handle_ != nullptr)
            QMXClose(handle_);
        // The threads poll this descriptor but never read it, so a single write stays visible to
        // both. They must be joined before ctx_ and mapping_ are freed, and before problems_ is
        // read.
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
        relay_.join();
        server_.join();
        ::close(wake_);
        modbus_close(ctx_);
        modbus_free(ctx_);
        modbus_mapping_free(mapping_);
        EXPECT_EQ(problems_, std::vector<std::string>{});
    }

    // The link's side: the open's query answered here, the rest passed on.
    void relay()
    {
        sim::RequestAssembler assembler;
        std::array<std::uint8_t, 4096> buffer{};
        pollfd fds[3] = {{link_side_.master, POLLIN, 0}, {server_side_.master, POLLIN, 0}, {wake_, POLLIN, 0}};
        while (::poll(fds, 3, -1) > 0 && fds[2].revents == 0) {
            if (fds[1].revents & POLLIN) {
                const ssize_t n = ::read(server_side_.master, buffer.data(), buffer.size());
                if (n > 0)
                    write_all(link_side_.master, buffer.data(), static_cast<std::size_t>(n));
            }
            if ((fds[0].revents & POLLIN) == 0)
                continue;
            const ssize_t n = ::read(link_side_.master, buffer.data(), buffer.size());
            if (n <= 0)
                continue;
            assembler.append({buffer.data(), static_cast<std::size_t>(n)});
            sim::Request request;
            std::string why;
            // One read can hold part of a request or several of them, so complete requests are
            // drained until the assembler needs more bytes.
            for (auto r = assembler.next(request, why); r != sim::RequestAssembler::Result::NeedMore;
                 r = assembler.next(request, why)) {
                if (r == sim::RequestAssembler::Result::Violation) {
                    problems_.push_back(why);
                } else if (request.function == sim::kCommandFunction) {
                    // The payload 3 is the axis count the open asks for.
                    const auto reply = sim::encode_reply(request.code, request.sequence, 0, sim::Bytes{3});
                    write_all(link_side_.master, reply.data(), reply.size());
                } else {
                    ++forwarded_;
                    write_all(server_side_.master, request.raw.data(), request.raw.size());
                }
            }
        }
    }

    void serve()
    {
        std::array<std::uint8_t, MODBUS_RTU_MAX_ADU_LENGTH> query{};
        pollfd fds[2] = {{modbus_get_socket(ctx_), POLLIN, 0}, {wake_, POLLIN, 0}};
        while (::poll(fds, 2, -1) > 0 && fds[1].revents == 0) {
            // Received before the lock is taken, so a test can change the mapping while the server
            // waits. With answering_ off the request is still consumed, just not answered.
            const int n = modbus_receive(ctx_, query.data());
            std::lock_guard lock(mapping_mutex_);
            if (n > 0 && answering_)
                modbus_reply(ctx_, query.data(), n, mapping_);
        }
    }

    ztest::ComFolder folder_;
    Pty link_side_;
    Pty server_side_;
    modbus_t* ctx_ = nullptr;
    modbus_mapping_t* mapping_ = nullptr;
    std::mutex mapping_mutex_; // the mapping, and whether the server answers
    bool answering_ = true;
    int wake_ = -1;
    std::thread relay_;
    std::thread server_;
    std::atomic<int> forwarded_{0};
    std::vector<std::string> problems_; // relay thread only until joined
    ControllerHandle handle_ = nullptr;
};

TEST_F(LibmodbusServer, WrittenValuesReadBackOnBothSides)
{
    // Frames kept to 128 bytes before the checksum, where both sides use the CRC.
    std::vector<std::uint16_t> values(60);
    // Multiplying by 257 puts i into both bytes, so neighbours differ and a swap of high and low
    // byte would show. Sixty registers make 7 + 120 = 127 bytes before the checksum.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint16_t>(0xC0DE ^ (i * 257));
    ASSERT_EQ(QMXModbus_Set4x(handle_, 20, 60, values.data()), 0);
    const std::uint16_t single = 0x8001;
    ASSERT_EQ(QMXModbus_Set4x(handle_, 5, 1, &single), 0);
    // Coils are packed lowest bit first, so 17 of them need three bytes and use only bit 0 of the
    // last.
    const std::array<std::uint8_t, 3> bits{0x5A, 0xC3, 0x01};
    ASSERT_EQ(QMXModbus_Set0x(handle_, 10, 17, bits.data()), 0);
    const std::uint8_t on = 1;
    ASSERT_EQ(QMXModbus_Set0x(handle_, 99, 1, &on), 0);
    {
        std::lock_guard lock(mapping_mutex_);
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(mapping_->tab_registers[20 + i], values[i]) << i;
        EXPECT_EQ(mapping_->tab_registers[5], single);
        for (int i = 0; i < 17; ++i)
            ASSERT_EQ(mapping_->tab_bits[10 + i], (bits[i / 8] >> (i % 8)) & 1) << i;
        EXPECT_EQ(mapping_->tab_bits[99], 1);
        for (int i = 0; i < 62; ++i)
            mapping_->tab_registers[30 + i] = static_cast<std::uint16_t>(i * 1000 + 7);
        for (int i = 0; i < 13; ++i)
            mapping_->tab_bits[50 + i] = static_cast<std::uint8_t>(i % 3 == 0);
    }
    // The reply holds 3 + 124 = 127 bytes before its checksum, again within the 128.
    std::vector<std::uint16_t> read(62, 0);
    ASSERT_EQ(QMXModbus_Get4x(handle_, 30, 62, read.data()), 0);
    for (int i = 0; i < 62; ++i)
        ASSERT_EQ(read[static_cast<std::size_t>(i)], i * 1000 + 7) << i;
    // Filled with ones so that bits left untouched would show. Coils 0, 3, 6, 9 and 12 are set,
    // which gives bits 0, 3 and 6 in the first byte and bits 1 and 4 in the second.
    std::array<std::uint8_t, 2> got{0xFF, 0xFF};
    ASSERT_EQ(QMXModbus_Get0x(handle_, 50, 13, got.data()), 0);
    EXPECT_EQ(got[0], 0b01001001);
    EXPECT_EQ(got[1], 0b00010010) << "coils 8 to 12, the rest cleared";
}

TEST_F(LibmodbusServer, RefusalsAndSilence)
{
    std::vector<std::uint16_t> values(10, 0);
    std::vector<std::uint8_t> bits(250, 0xFF);
    // Registers 95 to 104 run past the last address, 99, and the server's refusal comes back as
    // 522.
    EXPECT_EQ(QMXModbus_Get4x(handle_, 95, 10, values.data()), 522) << "beyond the mapping";
    EXPECT_EQ(QMXModbus_Set0x(handle_, 100, 1, bits.data()), 522);
    const int sent = forwarded_.load();
    EXPECT_EQ(QMXModbus_Set4x(handle_, 0, 0, values.data()), 0);
    EXPECT_EQ(QMXModbus_Get0x(handle_, 0, 0, bits.data()), 0);
    // One coil above the write limit of 1968, so it is refused with 501 before a frame is built. A
    // count of zero succeeds without sending.
    EXPECT_EQ(QMXModbus_Set0x(handle_, 0, 1969, bits.data()), 501);
    EXPECT_EQ(forwarded_.load(), sent) << "nothing may reach the server";
    {
        std::lock_guard lock(mapping_mutex_);
        answering_ = false;
    }
    // The server reads this request but stays silent, so the call ends with 502 after the timeout
    // set in SetUp.
    EXPECT_EQ(QMXModbus_Get4x(handle_, 0, 2, values.data()), 502);
}

} // namespace
