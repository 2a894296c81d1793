/*
 * Opens a terminal device for one holder, puts it into the link's line settings and moves bytes
 * without blocking reads. Opening runs in a fixed order: open, terminal check, lock, settings,
 * modem lines, purge. The settings are touched only once the lock is held, so a refused open does
 * not change the line of the current holder. Writes hand two callbacks to WriteWithin, which does
 * the waiting. A failed open leaves the object closed.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace qm {
namespace {

// Unix98 pseudo-terminal slaves: majors 136 to 143.
bool is_pseudo_terminal(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned m = major(st.st_rdev);
    return m >= 136 && m <= 143;
}

bool same_line(const termios& a, const termios& b, bool check_parity)
{
    // Parity is left out of the comparison for pseudo-terminals, which may drop PARENB without
    // reporting an error.
    const tcflag_t cflags = CSIZE | CSTOPB | PARODD | CRTSCTS | CLOCAL | CREAD | (check_parity ? PARENB : 0);
    return (a.c_cflag & cflags) == (b.c_cflag & cflags) && a.c_lflag == b.c_lflag &&
           a.c_oflag == b.c_oflag && (a.c_iflag & ~INPCK) == (b.c_iflag & ~INPCK) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b) &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// DTR on, RTS off. Pseudo-terminals and some adapters refuse the calls;
// the link works without them, so failures are ignored.
void set_modem_lines(int fd)
{
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    (void)::ioctl(fd, TIOCMBIS, &dtr);
    (void)::ioctl(fd, TIOCMBIC, &rts);
}

} // namespace

termios LinkLineSettings(const termios& current)
{
    termios t = current;
    // cfmakeraw clears PARENB, so parity has to be switched on after this call, not before.
    cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | PARENB | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | PARMRK);
    // A byte with a parity error is dropped; the frame it belonged to then
    // fails its checksum.
    t.c_iflag |= INPCK | IGNPAR;
    // With both at zero a read returns at once with what is queued, or 0 when nothing is, which
    // read_some passes on unchanged.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    return t;
}

SerialPort::~SerialPort()
{
    close();
}

SerialOpenResult SerialPort::open(const std::string& path)
{
    close();
    // O_NONBLOCK also keeps the open itself from waiting for a carrier signal, before CLOCAL has
    // been applied.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENXIO || errno == ENODEV)
            return SerialOpenResult::NotFound;
        // EBUSY is the answer of a port on which another holder has set TIOCEXCL.
        return errno == EBUSY ? SerialOpenResult::Busy : SerialOpenResult::Failed;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        return SerialOpenResult::NotATerminal;
    }
    // The lock belongs to the open file description, so a second SerialPort in the same process is
    // refused too. LOCK_NB turns a held lock into an immediate failure.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return SerialOpenResult::Busy;
    }
    fd_ = fd;
    (void)::ioctl(fd_, TIOCEXCL);
    if (!apply_line_settings()) {
        // fd_ is already set here, so close() lifts TIOCEXCL as well as closing the descriptor.
        close();
        return SerialOpenResult::Failed;
    }
    set_modem_lines(fd_);
    // Purged last, so that bytes received under the old settings are not taken for part of a
    // frame.
    purge();
    return SerialOpenResult::Ok;
}

bool SerialPort::apply_line_settings()
{
    termios current {};
    if (::tcgetattr(fd_, &current) != 0)
        return false;
    termios wanted = LinkLineSettings(current);
    const bool pty = is_pseudo_terminal(fd_);
    if (::tcsetattr(fd_, TCSANOW, &wanted) != 0) {
        // Pseudo-terminals carry no parity; some kernels refuse the flag.
        if (!pty)
            return false;
        wanted.c_cflag &= ~static_cast<tcflag_t>(PARENB);
        if (::tcsetattr(fd_, TCSANOW, &wanted) != 0)
            return false;
    }
    // tcsetattr succeeds when any part took; check that all of it did.
    termios now {};
    return ::tcgetattr(fd_, &now) == 0 && same_line(now, wanted, !pty);
}

void SerialPort::purge()
{
    if (fd_ >= 0)
        (void)::tcflush(fd_, TCIOFLUSH);
}

void SerialPort::close()
{
    if (fd_ < 0)
        return;
    (void)::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    // Marking the port closed makes a second close, such as the destructor's, do nothing.
    fd_ = -1;
}

long SerialPort::read_some(std::uint8_t* data, std::size_t size)
{
    if (fd_ < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(fd_, data, size);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

WriteOutcome SerialPort::write(std::span<const std::uint8_t> bytes, std::chrono::milliseconds budget)
{
    if (fd_ < 0)
        return {0, true};
    const int fd = fd_;
    WriteOps ops;
    ops.write_some = [fd](const std::uint8_t* data, std::size_t size) {
        return static_cast<long>(::write(fd, data, size));
    };
    ops.wait_writable = [fd](int ms) {
        pollfd p{fd, POLLOUT, 0};
        int rc = 0;
        do {
            rc = ::poll(&p, 1, ms);
        } while (rc < 0 && errno == EINTR);
        // poll can also wake for an error or a hang-up; only POLLOUT counts as room.
        return rc > 0 && (p.revents & POLLOUT) != 0;
    };
    return WriteWithin(ops, bytes, budget);
}

} // namespace qm
