// The one controller link of a service tool: opening by COM port or IP
// address (each closes the previous link first), closing, and the COM probe.
// Plain C++ over Zentrac's C interface.
#pragma once

#include "zentrac/zentrac.h"

#include <string>
#include <vector>

namespace qm::tools {

inline constexpr int kFirstProbePort = 1;
inline constexpr int kLastProbePort = 19;
inline constexpr int kProbeTimeoutMs = 300;

class ServiceLink {
public:
    ServiceLink() = default;
    ~ServiceLink() { Close(); }
    ServiceLink(const ServiceLink&) = delete;
    ServiceLink& operator=(const ServiceLink&) = delete;

    // A LinkError; the handle is null unless it is 0.
    int OpenCom(int port);
    int OpenEth(const std::string& address);
    void Close();

    bool Linked() const { return handle_ != nullptr; }
    ControllerHandle Handle() const { return handle_; }
    // The COM port of the open link; -1 for none or an IP link.
    int ComPort() const { return com_port_; }

private:
    ControllerHandle handle_ = nullptr;
    int com_port_ = -1;
};

// Ports kFirstProbePort to kLastProbePort, ascending, that answer QMXPeakCom
// within kProbeTimeoutMs; every probe link is closed at once. With
// first_only the probe stops at the first port that answers.
std::vector<int> ProbeComPorts(bool first_only);

// One line on why COM<port> could not be linked: the device it names and
// what stands in the way (missing, permissions, in use, no answer).
std::string DescribeComFailure(int port, int link_error);

} // namespace qm::tools
