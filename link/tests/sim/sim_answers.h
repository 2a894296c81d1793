// The answers and axis helpers the machine's command handlers share.
#pragma once

#include "sim_bytes.h"
#include "sim_machine.h"

namespace sim {

inline Answer status(std::int32_t s)
{
    return Answer{s, {}};
}

inline Answer byte_answer(std::uint8_t v)
{
    return Answer{0, Bytes{v}};
}

inline Answer u16_answer(std::uint16_t v)
{
    Answer a;
    add16(a.data, v);
    return a;
}

inline Answer int_answer(std::int32_t v)
{
    Answer a;
    add32(a.data, static_cast<std::uint32_t>(v));
    return a;
}

inline Answer float_answer(float v)
{
    Answer a;
    add_float(a.data, v);
    return a;
}

inline const Bytes& payload(const MachineCall& c)
{
    return c.request.payload;
}

// The axis a request names: one the controller has.
inline bool known_axis(const MachineCall& c, std::uint8_t axis)
{
    return axis < c.controller.axis_count && axis < kMachineAxes;
}

// Applies f to the axis, or to every axis for 255; false for an unknown axis.
template <typename F>
bool each_axis(MachineCall& c, std::uint8_t axis, F f)
{
    if (axis == kEveryAxis) {
        for (std::size_t i = 0; i < c.controller.axis_count && i < kMachineAxes; ++i)
            f(c.machine.axes[i]);
        return true;
    }
    if (!known_axis(c, axis))
        return false;
    f(c.machine.axes[axis]);
    return true;
}

// One 32-bit value per axis of the controller.
template <typename Value>
inline Answer per_axis(const MachineCall& c, Value value)
{
    Answer a;
    for (std::size_t i = 0; i < c.controller.axis_count && i < kMachineAxes; ++i)
        add32(a.data, value(c.machine.axes[i]));
    return a;
}

inline void stop_axis(SimAxis& a)
{
    a.motion = SimAxis::Motion::Still;
    a.polls_left = 0;
    a.paused = false;
}

// Homing of an axis or of every axis (255): the state byte is 2 until
// every homing axis is done.
inline Answer start_homing(MachineCall& c, int polls)
{
    constexpr std::uint8_t kStateHoming = 2;
    const bool known = each_axis(c, payload(c)[0], [&](SimAxis& a) {
        a.motion = SimAxis::Motion::Homing;
        a.polls_left = polls;
        a.paused = false;
    });
    if (!known)
        return status(kStatusNoSuchAxis);
    c.controller.state = kStateHoming;
    return Answer{};
}

} // namespace sim
