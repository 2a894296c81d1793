// The direct motion commands of single axes (codes 3 to 41 and 92 to 98):
// stops, positions, point and velocity moves, homing, the hand wheel and
// the encoder flags. A move started without its mode entered is refused
// with a status, as the controller does.
#include "sim_answers.h"

namespace sim {
namespace {

// A start or a target without its mode entered.
constexpr std::int32_t kStatusNotEntered = 7;
constexpr std::int32_t kReasonDecelerated = 1;
constexpr std::int32_t kReasonImmediate = 2;

std::uint8_t axis_at(const MachineCall& c, std::size_t at)
{
    return at < payload(c).size() ? payload(c)[at] : 0;
}

// The axis of a request whose axis is its first byte; nullptr (and an
// unknown-axis status) when the controller does not have it.
SimAxis* axis_of(MachineCall& c, std::size_t at = 0)
{
    const std::uint8_t axis = axis_at(c, at);
    return known_axis(c, axis) ? &c.machine.axes[axis] : nullptr;
}

// A handler over the axis at a payload offset.
template <typename F>
SimMachine::Handler on_axis(std::size_t at, F f)
{
    return [at, f](MachineCall& c) {
        SimAxis* a = axis_of(c, at);
        return a != nullptr ? f(c, *a) : status(kStatusNoSuchAxis);
    };
}

// A handler over every axis the byte at 0 names (255: all of them).
template <typename F>
SimMachine::Handler on_axes(F f)
{
    return [f](MachineCall& c) { return each_axis(c, payload(c)[0], f) ? Answer{} : status(kStatusNoSuchAxis); };
}

std::int32_t value_at(const MachineCall& c, std::size_t at)
{
    return static_cast<std::int32_t>(le32(payload(c), at));
}

bool all_still(const MachineCall& c)
{
    for (std::size_t i = 0; i < c.controller.axis_count && i < kMachineAxes; ++i)
        if (c.machine.axes[i].motion != SimAxis::Motion::Still)
            return false;
    return true;
}

} // namespace

void SimMachine::install_motion_commands()
{
    const float ppu = options_.pulses_per_unit;
    const int polls = options_.polls;
    // Check-down is a poll; 255 asks whether every axis has finished.
    install(3, 7, [this](MachineCall& c) {
        advance(c.machine, c.controller);
        if (payload(c)[0] == kEveryAxis)
            return byte_answer(all_still(c) ? 1 : 0);
        SimAxis* a = axis_of(c);
        return a != nullptr ? byte_answer(a->motion == SimAxis::Motion::Still ? 1 : 0) : status(kStatusNoSuchAxis);
    });
    for (std::uint16_t code : {4, 5}) {
        const std::int32_t reason = code == 4 ? kReasonDecelerated : kReasonImmediate;
        install(code, 7, on_axes([reason](SimAxis& a) {
            stop_axis(a);
            a.direct.mode = DirectAxis::Mode::None;
            a.direct.stop_reason = reason;
        }));
    }
    install(8, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return int_answer(a.direct.stop_reason); }));
    install(11, 6, [](MachineCall& c) { return per_axis(c, [](const SimAxis& a) { return static_cast<std::uint32_t>(a.pulses); }); });
    install(12, 6, [](MachineCall& c) {
        return per_axis(c, [](const SimAxis& a) { return static_cast<std::uint32_t>(a.direct.encoder); });
    });
    install(15, 6, [](MachineCall& c) {
        return per_axis(c, [](const SimAxis& a) { return static_cast<std::uint32_t>(a.direct.aim); });
    });
    // The pulse position: value at 6, axis at 10.
    install(13, 11, on_axis(4, [ppu](MachineCall& c, SimAxis& a) {
        a.pulses = value_at(c, 0);
        a.position = static_cast<float>(a.pulses) / ppu;
        return Answer{};
    }));
    // The speed of an axis; 255 is answered with 0.
    install(18, 7, [](MachineCall& c) {
        if (payload(c)[0] == kEveryAxis)
            return int_answer(0);
        SimAxis* a = axis_of(c);
        if (a == nullptr)
            return status(kStatusNoSuchAxis);
        return int_answer(a->motion == SimAxis::Motion::Jog ? a->direct.velocity : 0);
    });
    // Point moves.
    install(21, 7, on_axis(0, [](MachineCall&, SimAxis& a) {
        a.direct.mode = DirectAxis::Mode::Point;
        return Answer{};
    }));
    for (std::uint16_t code : {22, 23}) {
        install(code, 11, on_axis(4, [](MachineCall& c, SimAxis& a) {
            if (a.direct.mode != DirectAxis::Mode::Point)
                return status(kStatusNotEntered);
            const bool absolute = c.request.code == 23;
            (absolute ? a.direct.absolute : a.direct.relative) = value_at(c, 0);
            a.direct.absolute_target = absolute;
            return Answer{};
        }));
    }
    install(24, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return int_answer(a.direct.relative); }));
    install(25, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return int_answer(a.direct.absolute); }));
    install(26, 7, on_axis(0, [ppu, polls](MachineCall&, SimAxis& a) {
        if (a.direct.mode != DirectAxis::Mode::Point)
            return status(kStatusNotEntered);
        a.direct.aim = a.direct.absolute_target ? a.direct.absolute : a.pulses + a.direct.relative;
        a.target = static_cast<float>(a.direct.aim) / ppu;
        a.motion = SimAxis::Motion::Step;
        a.polls_left = polls;
        a.paused = false;
        return Answer{};
    }));
    // Velocity moves: enter, speed and direction, start; a stop ends them.
    install(29, 7, on_axis(0, [](MachineCall&, SimAxis& a) {
        a.direct.mode = DirectAxis::Mode::Velocity;
        return Answer{};
    }));
    install(30, 7, on_axis(0, [](MachineCall&, SimAxis& a) {
        if (a.direct.mode != DirectAxis::Mode::Velocity)
            return status(kStatusNotEntered);
        a.motion = SimAxis::Motion::Jog;
        a.direction = a.direct.direction != 0 ? 1 : -1;
        a.paused = false;
        return Answer{};
    }));
    install(31, 11, on_axis(4, [](MachineCall& c, SimAxis& a) {
        if (a.direct.mode != DirectAxis::Mode::Velocity)
            return status(kStatusNotEntered);
        a.direct.velocity = value_at(c, 0);
        return Answer{};
    }));
    install(32, 8, on_axis(0, [](MachineCall& c, SimAxis& a) {
        if (a.direct.mode != DirectAxis::Mode::Velocity)
            return status(kStatusNotEntered);
        a.direct.direction = payload(c)[1];
        return Answer{};
    }));
    install(33, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return int_answer(a.direct.velocity); }));
    install(34, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return byte_answer(a.direct.direction); }));
    // Homing: state 2 until every homing axis is done.
    install(36, 7, [polls](MachineCall& c) { return start_homing(c, polls); });
    install(37, 7, [this](MachineCall& c) {
        advance(c.machine, c.controller);
        SimAxis* a = axis_of(c);
        return a != nullptr ? byte_answer(a->motion == SimAxis::Motion::Homing ? 1 : 0) : status(kStatusNoSuchAxis);
    });
    // Hand wheel: 40 sets a, b and the value; 39 answers the value and a.
    install(39, 7, on_axis(0, [](MachineCall&, SimAxis& a) {
        Answer answer = u16_answer(a.direct.wheel_value);
        answer.data.push_back(a.direct.wheel_a);
        return answer;
    }));
    install(40, 10, [](MachineCall& c) {
        for (std::size_t i = 0; i < c.controller.axis_count && i < kMachineAxes; ++i) {
            DirectAxis& d = c.machine.axes[i].direct;
            d.wheel_a = payload(c)[0];
            d.wheel_b = payload(c)[1];
            d.wheel_value = le16(payload(c), 2);
        }
        return Answer{};
    });
    install(41, 7, on_axis(0, [](MachineCall&, SimAxis& a) {
        a.direct.mode = DirectAxis::Mode::HandWheel;
        return Answer{};
    }));
    // Encoder latch, EZ and counter flags: the test sets them, the commands clear them.
    install(92, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return int_answer(a.direct.latch_position); }));
    install(93, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return byte_answer(a.direct.latch_flag); }));
    install(94, 7, on_axes([](SimAxis& a) { a.direct.latch_flag = 0; }));
    install(95, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return byte_answer(a.direct.ez_flag); }));
    install(96, 7, on_axes([](SimAxis& a) { a.direct.ez_flag = 0; }));
    install(97, 7, on_axis(0, [](MachineCall&, SimAxis& a) { return byte_answer(a.direct.counter_flag); }));
    install(98, 7, on_axes([](SimAxis& a) { a.direct.counter_flag = 0; }));
}

} // namespace sim
