// A pseudo-terminal pair for the serial tests; both ends closed on exit.
#pragma once

#include <pty.h>
#include <unistd.h>

#include <string>

namespace serial_test {

struct PtyPair {
    PtyPair()
    {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
    }
    ~PtyPair()
    {
        close_master();
        if (slave >= 0)
            ::close(slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    void close_master()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }

    int master = -1;
    int slave = -1; // kept open so the master never sees a hang-up
    std::string path;
};

} // namespace serial_test
