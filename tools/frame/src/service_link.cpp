/*
 * Holds at most one controller link and explains why a COM link failed. Opening closes the old
 * link first and stores the new handle only on success, so a failed attempt leaves the object
 * unlinked. The port probe works with handles of its own and does not touch that link.
 */
#include "toolframe/service_link.h"

#include "platform/com_ports.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qm::tools {

int ServiceLink::OpenCom(int port)
{
    Close();
    ControllerHandle handle = nullptr;
    const int rc = QMXOpenCom(port, &handle);
    if (rc == 0) {
        handle_ = handle;
        com_port_ = port;
    }
    return rc;
}

int ServiceLink::OpenEth(const std::string& address)
{
    Close();
    ControllerHandle handle = nullptr;
    const int rc = QMXOpenEth(address.c_str(), &handle);
    // The port number stays at -1 from Close, which marks an IP link.
    if (rc == 0)
        handle_ = handle;
    return rc;
}

void ServiceLink::Close()
{
    if (handle_ != nullptr)
        QMXClose(handle_);
    // Clearing the handle lets Close run again, as it does from the destructor, without closing
    // the link twice.
    handle_ = nullptr;
    com_port_ = -1;
}

std::vector<int> ProbeComPorts(bool first_only)
{
    std::vector<int> ports;
    for (int port = kFirstProbePort; port <= kLastProbePort; ++port) {
        ControllerHandle handle = nullptr;
        if (QMXPeakCom(port, kProbeTimeoutMs, &handle) != 0)
            continue;
        // Closing at once leaves the port free for the real link.
        QMXClose(handle);
        ports.push_back(port);
        if (first_only)
            break;
    }
    return ports;
}

std::string DescribeComFailure(int port, int link_error)
{
    const std::string device = ComPortPath(port);
    const std::string head = "COM" + std::to_string(port) + " = " + (device.empty() ? "(no device)" : device) + ": ";
    // The checks go from the device name to the link error, and the first that fits gives the
    // reason.
    if (device.empty())
        return head + "no device has this port number";
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0)
        return head + "no such device (is the controller plugged in?)";
    if (!S_ISCHR(info.st_mode))
        return head + "not a serial device";
    if (::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
        return head + "permission denied (add the user to group dialout, or install the device rule with Setup)";
    switch (link_error) {
    case LINK_ERR_SERIAL_OPEN:
        return head + "cannot be opened (in use by another program?)";
    case LINK_ERR_NO_REPLY:
        return head + "no controller answered";
    default:
        return head + "link error " + std::to_string(link_error);
    }
}

} // namespace qm::tools
