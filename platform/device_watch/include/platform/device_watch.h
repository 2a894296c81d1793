// Notice of serial ports appearing and vanishing.
//
// DeviceWatch reports that entries of one folder were created, removed,
// renamed or changed (inotify, non-blocking): the caller polls Fd() and calls
// DrainEvents() when it is readable. PortSetTracker then tells whether the
// set of present COM ports really changed, so that unrelated device nodes
// and files are ignored.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace qm {

// The folder the COM-port map points into: QUILLMARK_COM_DIR when set and
// not empty, else "/dev".
std::string ComWatchFolder();

// The COM port numbers present now (see platform/com_ports.h): 1 to 1024
// with a COM folder, the numbers of the fixed table otherwise.
std::set<int> PresentComPorts();

class DeviceWatch {
public:
    explicit DeviceWatch(const std::string& folder);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // -1 when the folder could not be watched.
    int Fd() const { return fd_; }
    // Reads every pending event; true when one of them concerned the folder's
    // entries. Never blocks.
    bool DrainEvents();

private:
    int fd_ = -1;
};

class PortSetTracker {
public:
    using Scan = std::function<std::set<int>()>;
    // Takes the first snapshot at once.
    explicit PortSetTracker(Scan scan = PresentComPorts);

    // Takes a new snapshot; true when it differs from the previous one.
    bool Update();
    const std::set<int>& Ports() const { return ports_; }

private:
    Scan scan_;
    std::set<int> ports_;
};

} // namespace qm
