// Pseudo-terminals for the link benchmarks: a fresh COM folder that the
// environment names while it lives, and a bare terminal pair in raw mode.
#pragma once

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/com_ports.h"

namespace qm::bench {

class BenchComFolder {
public:
    BenchComFolder()
    {
        ok_ = ::mkdtemp(dir_) != nullptr;
        if (ok_)
            ::setenv(qm::kComDirVariable, dir_, 1);
    }
    ~BenchComFolder()
    {
        if (!ok_)
            return;
        ::unsetenv(qm::kComDirVariable);
        std::filesystem::remove_all(dir_);
    }
    BenchComFolder(const BenchComFolder&) = delete;
    BenchComFolder& operator=(const BenchComFolder&) = delete;

    bool ok() const { return ok_; }
    const char* path() const { return dir_; }

private:
    char dir_[32] = "/tmp/qm_bench_com_XXXXXX";
    bool ok_ = false;
};

// A terminal pair with both sides raw; false when none can be made.
inline bool OpenRawPtyPair(int& master, int& slave)
{
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return false;
    for (int fd : {master, slave}) {
        termios raw{};
        ::tcgetattr(fd, &raw);
        cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    return true;
}

} // namespace qm::bench
