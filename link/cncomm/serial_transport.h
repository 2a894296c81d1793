// The serial transport of a link: one COM port, opened and reopened on
// demand, with the presence check behind QMXCheckConnect.
#pragma once

#include <atomic>
#include <memory>

#include "link_comm.h"
#include "link_transport.h"

namespace zentrac {

class SerialTransport final : public LinkTransport {
public:
    explicit SerialTransport(int com_port) : com_port_(com_port) {}

    // 0, or 7 when the port cannot be opened.
    int open(ByteSink& sink) override;
    // 0; 1 with no open port or when only part of the frame left in time;
    // 20 when nothing at all was written.
    int send(std::span<const std::uint8_t> frame) override;
    // 0 for an open port; else it is opened again (0 or 7).
    int reopen_if_needed() override;
    // Closes the port, then reopens it when its device is present (0 or 7);
    // 0 without action for a port already closed.
    int check_present() override;
    void interrupt() override;
    void close() override;
    void begin_reply_wait(bool take_queued) override;
    void read_reply_until(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done) override;
    void end_reply_wait() override;

    CLinkComm* comm() { return comm_.get(); }

private:
    int com_port_;
    std::unique_ptr<CLinkComm> comm_;
    std::atomic<bool> interrupted_{false};
};

} // namespace zentrac
