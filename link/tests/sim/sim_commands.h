// The simulated controller's model and its table of commands.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "sim_frame.h"

namespace sim {

struct ControllerModel {
    std::uint8_t axis_count = 3;
    std::uint8_t state = 1; // Idle
    std::uint64_t connection = 0; // counts the connections the controller has seen
    // A run with a scripted length ends (Idle again) once this has passed.
    std::chrono::steady_clock::time_point run_ends{};
    bool run_ends_set = false;

    // Starts a run that lasts `length` (zero: until stopped).
    void start_run(std::chrono::milliseconds length)
    {
        state = 3;
        run_ends_set = length.count() > 0;
        run_ends = std::chrono::steady_clock::now() + length;
    }
    // The state byte, after ending a run whose time is up.
    std::uint8_t current_state()
    {
        if (state == 3 && run_ends_set && std::chrono::steady_clock::now() >= run_ends) {
            state = 1;
            run_ends_set = false;
        }
        return state;
    }
};

struct Answer {
    std::int32_t status = 0;
    Bytes data;
    bool hang_up_after = false; // restarting: the next request ends the connection
};

// Unknown command codes answer "not supported".
inline constexpr std::int32_t kStatusUnknownCode = 17;
// A request whose length or layout is wrong for its code.
inline constexpr std::int32_t kStatusBadRequest = 2;

struct CommandSpec {
    std::size_t request_length = 0; // 0: checked by the handler
    std::function<Answer(ControllerModel&, const Request&)> handler;
};

class CommandTable {
public:
    // The commands of the connection layer: keep-alive, state, axis count.
    static CommandTable standard();

    void set(std::uint16_t code, CommandSpec spec) { specs_[code] = std::move(spec); }
    const CommandSpec* find(std::uint16_t code) const;

private:
    std::map<std::uint16_t, CommandSpec> specs_;
};

} // namespace sim
