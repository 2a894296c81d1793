/*
 * Works out which folder and which port numbers matter, then compares successive scans. The
 * environment is read again on each call, so a changed variable takes effect at the next scan.
 */
#include "platform/com_ports.h"
#include "platform/device_watch.h"

#include <cstdlib>
#include <utility>

namespace qm {

namespace {

bool HasComFolder()
{
    const char* dir = std::getenv(kComDirVariable);
    return dir != nullptr && dir[0] != '\0';
}

constexpr int kTablePorts = 64;

} // namespace

std::string ComWatchFolder()
{
    return HasComFolder() ? std::string(std::getenv(kComDirVariable)) : std::string("/dev");
}

std::set<int> PresentComPorts()
{
    const int last = HasComFolder() ? kMaxComPort : kTablePorts;
    std::set<int> ports;
    for (int port = kMinComPort; port <= last; ++port) {
        if (ComPortPresent(port))
            ports.insert(port);
    }
    return ports;
}

// scan_ is declared before ports_, so it is already set when the first snapshot calls it.
PortSetTracker::PortSetTracker(Scan scan) : scan_(std::move(scan)), ports_(scan_()) {}

bool PortSetTracker::Update()
{
    std::set<int> now = scan_();
    if (now == ports_)
        return false;
    ports_ = std::move(now);
    return true;
}

} // namespace qm
