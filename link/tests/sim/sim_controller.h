// The simulated controller: the controller's side of the link, independent
// of the library. It takes the bytes a transport received, reassembles and
// checks every request strictly, answers from its command table and model,
// applies the scripted faults, and records what it saw.
//
// Every deviation from what the link must send is a violation; tests assert
// the list is empty at the end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sim_commands.h"
#include "sim_faults.h"
#include "sim_frame.h"
#include "sim_registers.h"

namespace sim {

// Where the controller writes its answers; one per connection.
class ReplyChannel {
public:
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // Waits as a slow controller would (ends early when the peer stops).
    virtual void pause(std::chrono::milliseconds d) = 0;
    virtual void hang_up() = 0;
    virtual bool closed() const = 0;

protected:
    ~ReplyChannel() = default;
};

struct LoggedRequest {
    Bytes raw;
    std::uint8_t function = kCommandFunction;
    std::uint16_t code = 0;
    std::uint16_t sequence = 0;
    std::uint16_t length = 0;
};

class SimController {
public:
    struct Options {
        bool answer_keep_alive = true;
        bool check_sequence = true;
        // Off for long benchmark runs: the log then keeps each request's
        // fields but not its bytes.
        bool log_request_bytes = true;
    };

    SimController() : SimController(Options{}) {}
    explicit SimController(Options options) : options_(options), table_(CommandTable::standard()) {}

    // Transport side.
    void on_connect();
    void on_bytes(std::span<const std::uint8_t> bytes, ReplyChannel& channel);
    void on_disconnect();
    // Whether the last answer restarted the controller (on the transport's thread).
    bool restart_pending() const { return restarting_; }

    // Test side.
    void set_state(std::uint8_t state);
    void set_axis_count(std::uint8_t count);
    void script(std::uint16_t code, Fault fault, int nth = 1);
    void set_command(std::uint16_t code, CommandSpec spec);
    // Coils and holding registers of the standard functions.
    void set_coil(std::size_t at, bool on);
    bool coil(std::size_t at) const;
    void set_register(std::size_t at, std::uint16_t value);
    std::uint16_t register_value(std::size_t at) const;

    std::vector<LoggedRequest> requests() const;
    // Function-70 requests of a code; standard requests of a function.
    std::size_t count(std::uint16_t code) const;
    std::size_t count_function(std::uint8_t function) const;
    std::vector<std::string> violations() const;
    int connections() const;
    int disconnects() const;

    // Waits until pred holds over the log (or the limit passes); the result of pred.
    bool wait_until(const std::function<bool(const SimController&)>& pred,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    void handle(Request& request, ReplyChannel& channel, bool more_pending);
    void handle_standard(Request& request, ReplyChannel& channel);
    // The request's bytes for the log, taken from the request once it was answered.
    Bytes logged_bytes(Request& request) const;
    void check_request(const Request& request, bool more_pending);
    void answer(const Request& request, const Answer& answer, const Fault& fault, ReplyChannel& channel);
    void violation(std::string text);

    Options options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    ControllerModel model_;
    CommandTable table_;
    RegisterTables registers_;
    FaultScript script_;
    std::vector<LoggedRequest> log_;
    std::vector<std::string> violations_;
    int connections_ = 0;
    int disconnects_ = 0;
    std::uint64_t generation_ = 0;

    // Per connection, on the transport's thread.
    RequestAssembler assembler_;
    bool have_sequence_ = false;
    std::uint16_t last_sequence_ = 0;
    bool previous_unanswered_ = false;
    bool restarting_ = false; // the next request finds the controller gone
};

} // namespace sim
