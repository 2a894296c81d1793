// The simulated controller's machine: axes with their positions and moves,
// the laser and the frame trace, the vector-move buffer, inputs and
// outputs, PWM and DA channels and the controller's identity, with the
// commands that drive and read them.
//
// Time passes by polls: every request that asks how the machine is doing
// (state 1000, check-down 1084 and 3, home-moving 1086 and 37, vector state
// 1103, interpolation state 48 and check-down 49) first
// advances the machine by one step. A step move ends after `polls` steps,
// homing after `polls` steps (the state byte is 2 meanwhile), the frame
// trace after `polls` steps (state 22, or 21 for the clip box); a jog runs
// until it is stopped; the vector buffer runs one point a step, the
// interpolation buffer one entry a step once started.
//
// SimMachine installs its commands into a SimController, as SimStore does.
// Its handlers run under the controller's lock and take the machine's own
// lock; the test side takes only the machine's lock. Further command
// families add their commands with install() and work on the same
// MachineState.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sim_controller.h"
#include "sim_motion.h"

namespace sim {

inline constexpr std::size_t kMachineAxes = 16;
inline constexpr std::size_t kAxisStateBytes = 13;
inline constexpr std::uint8_t kEveryAxis = 255;
inline constexpr std::uint8_t kVectorAxisNumber = 254;
// A request naming an axis the controller does not have.
inline constexpr std::int32_t kStatusNoSuchAxis = 4;
// A vector piece that does not fit the buffer.
inline constexpr std::int32_t kStatusBufferFull = 6;

struct SimAxis {
    enum class Motion { Still, Step, Jog, Homing };
    float position = 0;      // machine position; the work position is position - origin
    float origin = 0;        // work origin
    std::int32_t pulses = 0; // follows the position at pulses_per_unit
    float speed = 10;        // set by 1089, reported by 1112
    Motion motion = Motion::Still;
    float target = 0;        // where a step move ends
    std::uint8_t step_mode = 0;
    int polls_left = 0;
    int direction = 1;       // of a jog: +1 or -1
    bool paused = false;     // 1115 holds the axis until its next move or stop
    std::array<std::uint8_t, kAxisStateBytes> states{}; // the 1130 bytes; byte 0 is home
    DirectAxis direct;       // the direct motion commands' registers
};

struct SimLaser {
    bool on = false;
    std::uint8_t power_mode = 0;
    std::array<float, 2> power{};
};

// The frame trace of 202 (run box) and 203 (clip box).
struct SimEdge {
    bool clip = false;
    std::uint8_t mode = 0;
    std::array<float, 4> values{};
    int polls_left = 0;
    int traces = 0;
};

// One point of the vector buffer: its speed and the positions of the axes
// in its mask, by ascending axis.
struct VectorPoint {
    std::uint16_t mask = 0;
    float speed = 0;
    std::vector<float> positions;
};

struct VectorArc {
    std::uint8_t mode = 0, axis1 = 0, axis2 = 0, kind = 0;
    float value = 0;
    std::array<float, 4> values{};
};

struct SimVector {
    bool started = false; // 1102 seen, 1110 not yet
    bool paused = false;  // 1115 with axis 254, until the next start or stop
    std::size_t capacity = 1 << 16; // points the buffer holds
    std::deque<VectorPoint> queue;  // points not yet run
    std::size_t pieces = 0;         // 1109 messages taken
    std::size_t points = 0;         // points taken
    std::vector<std::uint8_t> modes; // the mode byte of each piece
    std::vector<VectorArc> arcs;
    float speed_limit = 0;
    float run_length = 0;           // path length run since the last start
};

struct SimIo {
    std::map<std::uint16_t, std::uint8_t> in_bits;
    std::map<std::uint16_t, std::uint8_t> out_bits;
    std::int32_t in_port = 0;
    std::int32_t out_port = 0;        // the first value of 1123
    std::int32_t out_port_second = 0; // its second value
    std::uint8_t emg = 0;
    std::map<std::uint16_t, std::int32_t> channels; // PWM and DA, by channel number
    std::array<std::uint8_t, 2> hand_wheel_set_bytes{};
    std::uint16_t hand_wheel_set_value = 0;
    std::array<std::uint8_t, 2> hand_wheel_move{};
};

struct SimIdentity {
    std::uint16_t client_id = 7;
    std::uint16_t software_id = 12;
    std::int32_t version = 20105;
    std::int32_t serial = 0;
    Bytes mac;               // as 1406 sent it, its zero byte included
    int hardware_tests = 0;
    int software_tests = 0;
};

struct MachineState {
    std::array<SimAxis, kMachineAxes> axes{};
    SimLaser laser;
    SimEdge edge;
    SimVector vector;
    SimIo io;
    SimIdentity identity;
    SimLiner liner;
    SimCompare compare;
    ParameterTable parameters;
};

// What a handler works on: the machine, the controller's model (state byte,
// axis count) and the request; violations go to the machine's list.
struct MachineCall {
    MachineState& machine;
    ControllerModel& controller;
    const Request& request;
    std::vector<std::string>& violations;

    void violation(const std::string& text) const;
};

class SimMachine {
public:
    struct Options {
        int polls = 3;                 // steps a step move, homing or frame trace takes
        float pulses_per_unit = 100;   // pulses of one unit of position
        float jog_step = 1;            // units a jog moves each step
    };
    using Handler = std::function<Answer(MachineCall&)>;

    explicit SimMachine(SimController& controller) : SimMachine(controller, Options{}) {}
    SimMachine(SimController& controller, Options options);
    SimMachine(const SimMachine&) = delete;
    SimMachine& operator=(const SimMachine&) = delete;

    // A copy of the machine, and a change made to it under its lock.
    MachineState state() const;
    void update(const std::function<void(MachineState&)>& change);
    std::vector<std::string> violations() const;

    // Adds a command that works on this machine; length 0 leaves the length
    // check to the handler.
    void install(std::uint16_t code, std::size_t length, Handler handler);
    // One step of time: moves advance, finished ones end.
    void advance(MachineState& machine, ControllerModel& controller) const;

private:
    void install_commands();
    void install_axis_commands();
    void install_vector_commands();
    void install_io_commands();
    void install_identity_commands();
    void install_motion_commands();
    void install_liner_commands();
    void install_parameter_commands();

    SimController& controller_;
    Options options_;
    mutable std::mutex mutex_;
    MachineState machine_;
    std::vector<std::string> violations_;
};

// The value of a position for an axis: floats and pulses kept in step.
void set_axis_position(SimAxis& axis, float position, float pulses_per_unit);

} // namespace sim
