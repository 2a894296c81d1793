// The simulated controller's model and its table of commands.
#pragma once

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
