// ControllerLink: one open connection to a controller, with its transport,
// its Modbus engine, the exchange lock and, on TCP, the keep-alive thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "link_transport.h"
#include "modbus_engine.h"
#include "zentrac/zentrac.h"

namespace zentrac {

class ControllerLink final : public EngineHost, public ByteSink {
public:
    ControllerLink();
    ~ControllerLink();
    ControllerLink(const ControllerLink&) = delete;
    ControllerLink& operator=(const ControllerLink&) = delete;

    // CreateLink: parses the open text, makes and opens the transport. 0, or
    // 2 (bad type or text), 6, 7 or 8; a failed link is closed again.
    int create(int link_type, const char* text);

    // ExchangeMessage: one request and its reply under the exchange lock,
    // with the engine's codes mapped to LinkError. A reply too short to hold
    // its status gives 1.
    int exchange(std::span<const std::uint8_t> message, ReplyMessage& reply);
    // SendMessageNoReply: one request under the exchange lock, no wait.
    int send_no_reply(std::span<const std::uint8_t> message);
    // Runs body(engine, reply timeout) as one exchange: under the exchange
    // lock, after reopening a closed serial port (7). The body's engine code
    // is returned unmapped; 20 closes the link.
    int exchange_engine(const std::function<int(ModbusEngine&, int)>& body);
    // The presence check of QMXCheckConnect.
    int check_present();

    // CloseLink: marks the link dead, wakes and joins its threads and frees
    // the transport. Safe to call more than once and from several threads.
    void close();
    bool alive() const { return tag_.load() == LINK_TAG; }

    int link_type() const { return link_type_; }
    void set_reply_timeout(std::int32_t ms) { reply_timeout_ = ms < 0 ? 0 : ms; }
    std::int32_t reply_timeout() const { return reply_timeout_; }
    void set_axis_count(std::uint8_t n) { axis_count_ = n; }
    std::uint8_t axis_count() const { return axis_count_; }
    void set_progress(float p) { progress_ = p; }
    float progress() const { return progress_; }

    // A block transfer marks itself running; an abort request holds only
    // while one runs and is seen by it between blocks.
    void begin_transfer() { transfer_.store(kTransferRunning); }
    void end_transfer() { transfer_.store(kNoTransfer); }
    void abort_transfer()
    {
        int running = kTransferRunning;
        transfer_.compare_exchange_strong(running, kTransferAborted);
    }
    bool transfer_aborted() const { return transfer_.load() == kTransferAborted; }

    void set_handle(ControllerHandle h) { handle_ = h; }
    ControllerHandle handle() const { return handle_; }

    ModbusEngine& engine() { return engine_; }
    LinkTransport* transport() { return transport_.get(); }

private:
    int send_frame(std::span<const std::uint8_t> frame) override;
    std::uint32_t now_ms() override;
    void on_controller_message(std::span<const std::uint8_t> message) override;
    void begin_reply_wait(QueuedBytes queued) override;
    void read_reply_until(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done) override;
    void end_reply_wait() override;
    void on_stream_start() override;
    void on_bytes(std::span<const std::uint8_t> bytes) override;

    int start_keep_alive();
    void keep_alive_loop();
    void stop_keep_alive();
    void shut_down();

    std::atomic<std::uint32_t> tag_{LINK_TAG};
    std::atomic<std::int32_t> reply_timeout_{DEFAULT_REPLY_TIMEOUT_MS};
    ModbusEngine engine_;
    int link_type_ = 0;
    int com_port_ = 0;
    std::string host_;
    std::unique_ptr<LinkTransport> transport_;
    std::mutex exchange_;
    std::atomic<std::uint8_t> axis_count_{0};
    std::atomic<float> progress_{0.0f};
    static constexpr int kNoTransfer = 0;
    static constexpr int kTransferRunning = 1;
    static constexpr int kTransferAborted = 2;
    std::atomic<int> transfer_{kNoTransfer};
    ControllerHandle handle_ = nullptr;
    std::once_flag closed_;

    std::thread keep_alive_;
    std::mutex keep_alive_mutex_;
    std::condition_variable keep_alive_wake_;
    bool keep_alive_stop_ = false;
};

} // namespace zentrac
