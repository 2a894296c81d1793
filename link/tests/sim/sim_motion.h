// The machine state of the direct motion commands: per-axis modes and
// registers, the interpolation buffer, position compare and the motion
// parameter table.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "sim_frame.h"

namespace sim {

// The per-axis state of the direct motion commands (codes 3 to 98).
struct DirectAxis {
    enum class Mode { None, Point, Velocity, HandWheel };
    Mode mode = Mode::None;           // entered by 21, 29 or 41
    std::int32_t relative = 0;        // 22
    std::int32_t absolute = 0;        // 23
    bool absolute_target = false;     // the last point target set was absolute
    std::int32_t velocity = 0;        // 31, in pulses
    std::uint8_t direction = 0;       // 32
    std::int32_t encoder = 0;         // 12; set by the test
    std::int32_t aim = 0;             // 15: where the last point move ends
    std::int32_t stop_reason = 0;     // 8: 1 after a decelerating stop, 2 after an immediate one
    std::int32_t latch_position = 0;  // 92; set by the test
    std::uint8_t latch_flag = 0;      // 93, cleared by 94; set by the test
    std::uint8_t ez_flag = 0;         // 95, cleared by 96
    std::uint8_t counter_flag = 0;    // 97, cleared by 98
    std::uint8_t wheel_a = 0, wheel_b = 0; // 40
    std::uint16_t wheel_value = 0;
};

inline constexpr std::size_t kLinerMaxAxes = 32;

// One entry of the interpolation buffer: a line of 59 or an arc of 60.
struct LinerEntry {
    bool arc = false;
    std::int32_t mark = 0; // the 32-bit value at 10
    std::vector<std::uint8_t> axes;
    std::vector<std::int32_t> positions;
    Bytes raw;             // the payload as sent
};

struct SimLiner {
    bool entered = false;      // 43 seen
    std::uint8_t group = 0;    // the byte at 6 of 43
    std::vector<std::uint8_t> axes;
    bool started = false;      // 46 seen, not stopped
    bool paused = false;       // 47, until the next start
    bool ended = false;        // 53 seen
    std::size_t capacity = 64; // entries the buffer holds
    std::deque<LinerEntry> queue;
    std::size_t lines = 0, arcs = 0; // entries taken
    std::int32_t mark = 0;     // mark of the last entry run
    std::int32_t speed_limit = 0;
};

struct ComparePoint {
    std::int32_t a = 0, d = 0;
    std::uint8_t b = 0, c = 0;
};

struct SimCompare {
    std::array<std::uint8_t, 3> config{};
    std::size_t capacity = 100;
    std::vector<ComparePoint> points;
    std::int32_t runned = 0; // set by the test
};

// Motion parameters: (parameter, axis) to the 4 value bytes.
using ParameterTable = std::map<std::pair<std::uint16_t, std::uint16_t>, std::array<std::uint8_t, 4>>;

} // namespace sim
