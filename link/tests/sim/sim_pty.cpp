#include "sim_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace sim {

class SimPtyPort::Channel final : public ReplyChannel {
public:
    explicit Channel(SimPtyPort& port) : port_(port) {}

    void write(std::span<const std::uint8_t> bytes) override
    {
        if (closed_)
            return;
        Bytes extra;
        {
            std::lock_guard lock(port_.mutex_);
            extra.swap(port_.extra_);
        }
        if (extra.empty()) {
            port_.write_paced(bytes);
            return;
        }
        Bytes all(bytes.begin(), bytes.end());
        all.insert(all.end(), extra.begin(), extra.end());
        port_.write_paced(all);
    }
    void pause(std::chrono::milliseconds d) override
    {
        const auto until = port_.delay_answer(d);
        std::unique_lock lock(port_.mutex_);
        port_.stop_cv_.wait_until(lock, until, [this] { return port_.stopping_; });
    }
    void hang_up() override { closed_ = true; }
    bool closed() const override { return closed_; }

private:
    SimPtyPort& port_;
    bool closed_ = false;
};

SimPtyPort::SimPtyPort(SimController& controller, std::string com_dir, int port, Options options)
    : controller_(controller), dir_(std::move(com_dir)), port_(port), options_(options)
{
}

SimPtyPort::~SimPtyPort()
{
    {
        std::lock_guard lock(replug_mutex_);
        replug_cancel_ = true;
    }
    replug_cv_.notify_all();
    if (replug_.joinable())
        replug_.join();
    unplug();
}

std::string SimPtyPort::com_path() const
{
    return dir_ + "/COM" + std::to_string(port_);
}

bool SimPtyPort::plug()
{
    unplug();
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return false;
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    probe_parity();
    wake_ = ::eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0 || ::symlink(name, com_path().c_str()) != 0) {
        close_terminal();
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        extra_.clear();
    }
    controller_.on_connect();
    server_ = std::thread([this] { serve(); });
    return true;
}

// Whether this kernel keeps the parity flag on a pseudo-terminal; the
// terminal's settings are left as they were.
void SimPtyPort::probe_parity()
{
    termios original{};
    if (::tcgetattr(slave_, &original) != 0)
        return;
    termios t = original;
    t.c_cflag |= PARENB;
    termios back{};
    parity_observable_ = ::tcsetattr(slave_, TCSANOW, &t) == 0 && ::tcgetattr(slave_, &back) == 0 &&
                         (back.c_cflag & PARENB) != 0;
    ::tcsetattr(slave_, TCSANOW, &original);
}

void SimPtyPort::unplug()
{
    ::unlink(com_path().c_str());
    hang_up();
}

void SimPtyPort::hang_up()
{
    stop_serving();
    close_terminal();
}

void SimPtyPort::stop_serving()
{
    if (!server_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_cv_.notify_all();
    const std::uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
    server_.join();
}

void SimPtyPort::close_terminal()
{
    for (int* fd : {&master_, &slave_, &wake_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void SimPtyPort::serve()
{
    if (paced())
        (void)::prctl(PR_SET_TIMERSLACK, 1UL); // wake at the deadline, not up to 50 us after it
    Channel channel(*this);
    std::array<std::uint8_t, 4096> buffer{};
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
    bool queued = false; // paced: try for bytes that waited while the last ones crossed
    while (!channel.closed()) {
        if (!queued) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[1].revents != 0)
                break;
        }
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n > 0) {
            receive_paced(static_cast<std::size_t>(n), queued);
            controller_.on_bytes({buffer.data(), static_cast<std::size_t>(n)}, channel);
            queued = paced();
            if (options_.replug_after_restart.count() >= 0 && controller_.restart_pending()) {
                start_replug();
                break;
            }
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        } else {
            queued = false;
        }
    }
    if (channel.closed()) {
        // A scripted hang-up: the terminal goes, the COM link stays.
        std::lock_guard lock(mutex_);
        ::close(master_);
        master_ = -1;
    }
    controller_.on_disconnect();
}

// On the serving thread, which ends right after.
void SimPtyPort::start_replug()
{
    std::lock_guard lock(replug_mutex_);
    if (replug_cancel_)
        return;
    if (replug_.joinable())
        replug_.join(); // the previous replug, which has ended
    replug_ = std::thread([this] { replug(); });
}

// The restarted device: gone once the link has read the last answer, back
// after the delay.
void SimPtyPort::replug()
{
    stop_serving();
    // The answer reaches the terminal's input queue a moment after it was
    // written: wait for it to show there (briefly), then to be read.
    const auto now = std::chrono::steady_clock::now();
    const auto shown_by = now + std::chrono::milliseconds(100);
    const auto read_by = now + std::chrono::seconds(2);
    int unread = 0;
    while (::ioctl(slave_, FIONREAD, &unread) == 0 && unread == 0 && std::chrono::steady_clock::now() < shown_by)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    while (::ioctl(slave_, FIONREAD, &unread) == 0 && unread > 0 && std::chrono::steady_clock::now() < read_by)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    unplug();
    std::unique_lock lock(replug_mutex_);
    if (replug_cv_.wait_for(lock, options_.replug_after_restart, [this] { return replug_cancel_; }))
        return;
    lock.unlock();
    plug();
}

std::chrono::steady_clock::duration SimPtyPort::wire_time(std::size_t n) const
{
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(n) / options_.bytes_per_second));
}

// Paced, waits until n received bytes have crossed: they start when the
// wire is free and they were sent; bytes that were already waiting follow
// the previous ones without a gap (but not before the last answer left,
// as the link may be answering it). Every time here is a deadline reckoned
// from the first byte of a burst, so a sleep that ends late delays no later
// byte.
void SimPtyPort::receive_paced(std::size_t n, bool queued)
{
    if (!paced())
        return;
    const auto start = queued ? std::max(wire_free_, last_sent_)
                              : std::max(wire_free_, std::chrono::steady_clock::now());
    wire_free_ = start + wire_time(n);
    answer_from_ = wire_free_;
    std::this_thread::sleep_until(wire_free_);
}

// A pause of the controller before it answers: until d after the time it
// could have answered, paced; d from now, unpaced.
std::chrono::steady_clock::time_point SimPtyPort::delay_answer(std::chrono::milliseconds d)
{
    if (!paced())
        return std::chrono::steady_clock::now() + d;
    answer_from_ = std::max(answer_from_, wire_free_) + d;
    return answer_from_;
}

// A paced answer leaves once its last byte would have crossed the wire: the
// link acts on whole frames only.
void SimPtyPort::write_paced(std::span<const std::uint8_t> bytes)
{
    if (paced()) {
        wire_free_ = std::max(wire_free_, answer_from_) + wire_time(bytes.size());
        std::this_thread::sleep_until(wire_free_);
    }
    write_all(bytes);
    if (paced())
        last_sent_ = std::chrono::steady_clock::now();
}

void SimPtyPort::write_all(std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    std::size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        pollfd p{master_, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && ::poll(&p, 1, 1000) > 0)
            continue;
        break;
    }
}

void SimPtyPort::append_to_next_answer(Bytes bytes)
{
    std::lock_guard lock(mutex_);
    extra_ = std::move(bytes);
}

bool SimPtyPort::send_unsolicited(std::span<const std::uint8_t> bytes)
{
    if (!plugged())
        return false;
    write_all(bytes);
    return true;
}

std::vector<std::string> SimPtyPort::line_problems() const
{
    termios t{};
    if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0)
        return {"line settings cannot be read"};
    std::vector<std::string> problems;
    auto need = [&](bool ok, const char* what) {
        if (!ok)
            problems.emplace_back(what);
    };
    need(cfgetispeed(&t) == B38400, "input speed is not 38400");
    need(cfgetospeed(&t) == B38400, "output speed is not 38400");
    need((t.c_cflag & CSIZE) == CS8, "not 8 data bits");
    need(!parity_observable_ || (t.c_cflag & PARENB) != 0, "no parity");
    need((t.c_cflag & PARODD) == 0, "odd parity");
    need((t.c_cflag & CSTOPB) == 0, "two stop bits");
    need((t.c_cflag & CRTSCTS) == 0, "hardware flow control");
    need((t.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN)) == 0, "echo, line editing or signals on");
    need((t.c_oflag & OPOST) == 0, "output processing on");
    need((t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP)) == 0,
         "software flow control or input translation on");
    return problems;
}

} // namespace sim
