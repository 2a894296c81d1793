// The commands of the simulated machine: one handler a code, each checking
// its request as strictly as the length table cannot.
#include <algorithm>
#include <bit>

#include "sim_answers.h"
#include "sim_bytes.h"
#include "sim_machine.h"

namespace sim {
namespace {

constexpr std::uint8_t kStateCliping = 21;
constexpr std::uint8_t kStateEdging = 22;

// Position answers carry floats as their raw 32 bits beside integer pulses, so the value is
// reinterpreted, not converted: 1.0 becomes 0x3F800000.
std::uint32_t float_bits(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

// Leaves started, run_length and the counts of pieces and points alone, so a test can still read
// them after a stop.
void stop_vector(SimVector& v)
{
    v.queue.clear();
    v.paused = false;
}

// 1087 and 1088: an axis, every axis (and the vector) for 255, the vector for 254.
Answer stop(MachineCall& c)
{
    const std::uint8_t axis = payload(c)[0];
    // Handled before each_axis because 254 names the vector buffer and is no axis number.
    if (axis == kVectorAxisNumber) {
        stop_vector(c.machine.vector);
        return {};
    }
    if (axis == kEveryAxis)
        stop_vector(c.machine.vector);
    return each_axis(c, axis, stop_axis) ? Answer{} : status(kStatusNoSuchAxis);
}

} // namespace

void SimMachine::install_axis_commands()
{
    // Options are set before the constructor installs the commands, so these copies hold the final
    // values. Handlers that poll capture this instead, as they need advance().
    const float ppu = options_.pulses_per_unit;
    const int polls = options_.polls;
    install(200, 7, [](MachineCall& c) {
        c.machine.laser.on = payload(c)[0] != 0;
        return Answer{};
    });
    install(201, 15, [](MachineCall& c) {
        SimLaser& l = c.machine.laser;
        l.power = {le_float(payload(c), 0), le_float(payload(c), 4)};
        l.power_mode = payload(c)[8];
        return Answer{};
    });
    for (std::uint16_t code : {202, 203}) {
        install(code, 23, [polls](MachineCall& c) {
            SimEdge& e = c.machine.edge;
            e.clip = c.request.code == 203;
            for (std::size_t i = 0; i < 4; ++i)
                e.values[i] = le_float(payload(c), 4 * i);
            e.mode = payload(c)[16];
            // A new trace restarts the countdown even if one is still under way. The state byte
            // set below is what advance() looks for when the count reaches 0.
            e.polls_left = polls;
            ++e.traces;
            c.controller.state = e.clip ? kStateCliping : kStateEdging;
            return Answer{};
        });
    }
    install(1080, 12, [polls](MachineCall& c) {
        const std::uint8_t axis = payload(c)[4];
        if (!known_axis(c, axis))
            return status(kStatusNoSuchAxis);
        SimAxis& a = c.machine.axes[axis];
        // The distance is added to the position at the time of the request: from 5, a step of 2
        // sets the target to 7. The axis stays at 5 until the last poll, so a second step of 2
        // sent before then also ends at 7, not 9.
        a.target = a.position + le_float(payload(c), 0);
        a.step_mode = payload(c)[5];
        a.motion = SimAxis::Motion::Step;
        a.polls_left = polls;
        a.paused = false;
        return Answer{};
    });
    install(1082, 8, [](MachineCall& c) {
        const std::uint8_t axis = payload(c)[0];
        if (!known_axis(c, axis))
            return status(kStatusNoSuchAxis);
        SimAxis& a = c.machine.axes[axis];
        a.motion = SimAxis::Motion::Jog;
        // Any non-zero byte means forward. No poll count is set, since a jog moves on at every
        // poll until it is stopped or replaced.
        a.direction = payload(c)[1] != 0 ? 1 : -1;
        a.paused = false;
        return Answer{};
    });
    install(1084, 7, [this](MachineCall& c) {
        // Time passes before the axis is checked, so even a request refused for an unknown axis
        // moves the machine one step.
        advance(c.machine, c.controller);
        const std::uint8_t axis = payload(c)[0];
        if (!known_axis(c, axis))
            return status(kStatusNoSuchAxis);
        return byte_answer(c.machine.axes[axis].motion == SimAxis::Motion::Still ? 1 : 0);
    });
    install(1085, 7, [polls](MachineCall& c) { return start_homing(c, polls); });
    install(1086, 7, [this](MachineCall& c) {
        advance(c.machine, c.controller);
        const std::uint8_t axis = payload(c)[0];
        if (!known_axis(c, axis))
            return status(kStatusNoSuchAxis);
        // The opposite sense of 1084: 1 means still homing. The poll that completes the homing
        // already answers 0.
        return byte_answer(c.machine.axes[axis].motion == SimAxis::Motion::Homing ? 1 : 0);
    });
    install(1087, 7, stop);
    install(1088, 7, stop);
    install(1089, 11, [](MachineCall& c) {
        const float speed = le_float(payload(c), 0);
        return each_axis(c, payload(c)[4], [&](SimAxis& a) { a.speed = speed; }) ? Answer{}
                                                                                 : status(kStatusNoSuchAxis);
    });
    install(1090, 6, [](MachineCall& c) { return per_axis(c, [](const SimAxis& a) { return float_bits(a.position); }); });
    install(1091, 6, [](MachineCall& c) {
        // The work position is derived on each request, so a changed origin shows at once:
        // position 12 with origin 10 reads 2.
        return per_axis(c, [](const SimAxis& a) { return float_bits(a.position - a.origin); });
    });
    install(1092, 6, [](MachineCall& c) {
        return per_axis(c, [](const SimAxis& a) { return static_cast<std::uint32_t>(a.pulses); });
    });
    install(1095, 6, [](MachineCall& c) { return per_axis(c, [](const SimAxis& a) { return float_bits(a.origin); }); });
    install(1112, 7, [](MachineCall& c) {
        if (payload(c)[0] != kEveryAxis && !known_axis(c, payload(c)[0]))
            return status(kStatusNoSuchAxis);
        return per_axis(c, [](const SimAxis& a) {
            // A still or held axis reports 0; the speed set by 1089 is kept and shows again when
            // the axis moves.
            return float_bits(a.motion == SimAxis::Motion::Still || a.paused ? 0.0f : a.speed);
        });
    });
    install(1093, 11, [ppu](MachineCall& c) {
        const float position = le_float(payload(c), 0);
        // Overwrites the position without touching the motion, so a step under way still ends at
        // the target it was given before.
        return each_axis(c, payload(c)[4], [&](SimAxis& a) { set_axis_position(a, position, ppu); })
                   ? Answer{}
                   : status(kStatusNoSuchAxis);
    });
    install(1094, 11, [ppu](MachineCall& c) {
        const auto pulses = static_cast<std::int32_t>(le32(payload(c), 0));
        return each_axis(c, payload(c)[4], [&](SimAxis& a) {
            // The pulses are stored exactly as sent and the position is derived from them. Going
            // through set_axis_position would compute them back from a float, which cannot hold
            // every 32-bit integer.
            a.pulses = pulses;
            a.position = static_cast<float>(pulses) / ppu;
        }) ? Answer{} : status(kStatusNoSuchAxis);
    });
    install(1100, 10, [](MachineCall& c) {
        c.machine.io.hand_wheel_set_bytes = {payload(c)[0], payload(c)[1]};
        c.machine.io.hand_wheel_set_value = le16(payload(c), 2);
        return Answer{};
    });
    install(1101, 8, [](MachineCall& c) {
        c.machine.io.hand_wheel_move = {payload(c)[0], payload(c)[1]};
        return Answer{};
    });
    install(1115, 7, [](MachineCall& c) {
        const std::uint8_t axis = payload(c)[0];
        if (axis == kVectorAxisNumber) {
            c.machine.vector.paused = true;
            return Answer{};
        }
        // Holds the axis without ending its move: motion and remaining polls stay, and a new step
        // or jog clears the hold. Unlike a stop, 255 here does not reach the vector buffer.
        return each_axis(c, axis, [](SimAxis& a) { a.paused = true; }) ? Answer{} : status(kStatusNoSuchAxis);
    });
}

void SimMachine::install_vector_commands()
{
    install(1102, 6, [](MachineCall& c) {
        SimVector& v = c.machine.vector;
        // Starting empties the buffer, so pieces must be sent after 1102; points queued earlier
        // are lost.
        stop_vector(v);
        v.started = true;
        v.run_length = 0;
        return Answer{};
    });
    install(1110, 6, [](MachineCall& c) {
        // Clears just the flag. Points already queued go on running, because run_vector_point does
        // not look at started.
        c.machine.vector.started = false;
        return Answer{};
    });
    install(1103, 6, [this](MachineCall& c) {
        advance(c.machine, c.controller);
        const SimVector& v = c.machine.vector;
        // Emptiness is tested first, so a paused buffer with nothing left answers 0, not 2.
        return byte_answer(v.queue.empty() ? 0 : v.paused ? 2 : 1);
    });
    install(1104, 6, [](MachineCall& c) {
        const SimVector& v = c.machine.vector;
        return int_answer(static_cast<std::int32_t>(v.capacity - std::min(v.capacity, v.queue.size())));
    });
    // mode, point count, axis mask, a speed a point, then the points.
    install(1109, 0, [](MachineCall& c) {
        const Bytes& p = payload(c);
        const std::size_t points = p.size() >= 2 ? p[1] : 0;
        const std::uint16_t mask = le16(p, 2);
        const std::size_t axes = static_cast<std::size_t>(std::popcount(mask));
        // Besides the 10 fixed bytes, each point takes 4 for its speed and 4 for each axis in the
        // mask. Two points with mask 5, which is two axes, need 10 + 8 + 16 = 34 bytes. Zero
        // points or an empty mask would match a length too, so they are refused separately.
        if (p.size() < 4 || points == 0 || mask == 0 || c.request.length != 10 + 4 * points + 4 * points * axes) {
            c.violation("vector piece of " + std::to_string(c.request.length) + " bytes, " +
                        std::to_string(points) + " points, mask " + std::to_string(mask));
            return status(kStatusBadRequest);
        }
        SimVector& v = c.machine.vector;
        // A piece is taken whole or not at all; one that fills the buffer exactly still fits.
        if (v.queue.size() + points > v.capacity)
            return status(kStatusBufferFull);
        for (std::size_t i = 0; i < points; ++i) {
            VectorPoint point{mask, le_float(p, 4 + 4 * i), {}};
            // All speeds come first, then the positions point by point. For two points on two
            // axes, the second axis of the second point is at 4 + 8 + 4 * 3 = 24, the last four of
            // 28 payload bytes.
            for (std::size_t a = 0; a < axes; ++a)
                point.positions.push_back(le_float(p, 4 + 4 * points + 4 * (i * axes + a)));
            v.queue.push_back(std::move(point));
        }
        ++v.pieces;
        v.points += points;
        v.modes.push_back(p[0]);
        // A new piece also releases a pause set by 1115.
        v.paused = false;
        return Answer{};
    });
    // mode at 6, the axes at 7 and 8, a byte at 9, a float at 10, four floats from 14.
    install(1106, 30, [](MachineCall& c) {
        // The payload starts at byte 6 of the request, so the float at 10 is read at offset 4 and
        // the four floats from 14 at offset 8. The arc is recorded for tests to inspect; it takes
        // no room in the point buffer and moves no axis.
        const Bytes& p = payload(c);
        if (p[1] == p[2]) {
            c.violation("arc with axis " + std::to_string(p[1]) + " twice");
            return status(kStatusBadRequest);
        }
        VectorArc arc{p[0], p[1], p[2], p[3], le_float(p, 4), {}};
        for (std::size_t i = 0; i < 4; ++i)
            arc.values[i] = le_float(p, 8 + 4 * i);
        c.machine.vector.arcs.push_back(arc);
        return Answer{};
    });
    install(1113, 10, [](MachineCall& c) {
        // Stored for inspection; running the buffer takes one point a poll whatever the limit is.
        c.machine.vector.speed_limit = le_float(payload(c), 0);
        return Answer{};
    });
    install(1114, 6, [](MachineCall& c) { return float_answer(c.machine.vector.run_length); });
}

void SimMachine::install_io_commands()
{
    install(1120, 9, [](MachineCall& c) {
        c.machine.io.out_bits[le16(payload(c), 0)] = payload(c)[2];
        return Answer{};
    });
    for (std::uint16_t code : {1121, 1122}) {
        install(code, 8, [](MachineCall& c) {
            const auto& bits = c.request.code == 1121 ? c.machine.io.in_bits : c.machine.io.out_bits;
            // Looked up with find because indexing would add an entry for a bit that was merely
            // read. A bit that was not set before reads as 0.
            auto it = bits.find(le16(payload(c), 0));
            return byte_answer(it == bits.end() ? 0 : it->second);
        });
    }
    install(1123, 14, [](MachineCall& c) {
        // The port words and the single bits of 1120 are kept apart: writing one does not show in
        // the other. 1125 gives back the first word.
        c.machine.io.out_port = static_cast<std::int32_t>(le32(payload(c), 0));
        c.machine.io.out_port_second = static_cast<std::int32_t>(le32(payload(c), 4));
        return Answer{};
    });
    install(1124, 6, [](MachineCall& c) { return int_answer(c.machine.io.in_port); });
    install(1125, 6, [](MachineCall& c) { return int_answer(c.machine.io.out_port); });
    install(1126, 12, [](MachineCall& c) {
        // The value comes first and the channel number at offset 4, whereas 1127 has its channel
        // at offset 0.
        c.machine.io.channels[le16(payload(c), 4)] = static_cast<std::int32_t>(le32(payload(c), 0));
        return Answer{};
    });
    install(1127, 8, [](MachineCall& c) {
        const auto& channels = c.machine.io.channels;
        auto it = channels.find(le16(payload(c), 0));
        return int_answer(it == channels.end() ? 0 : it->second);
    });
    install(1129, 6, [](MachineCall& c) { return byte_answer(c.machine.io.emg); });
    install(1130, 7, [](MachineCall& c) {
        const std::uint8_t axis = payload(c)[0];
        if (!known_axis(c, axis))
            return status(kStatusNoSuchAxis);
        // Byte 0 turns 1 when a homing completes in advance().
        const auto& states = c.machine.axes[axis].states;
        return Answer{0, Bytes(states.begin(), states.end())};
    });
}

void SimMachine::install_identity_commands()
{
    install(1060, 6, [](MachineCall& c) { return u16_answer(c.machine.identity.client_id); });
    install(1061, 6, [](MachineCall& c) { return u16_answer(c.machine.identity.software_id); });
    install(1063, 6, [](MachineCall& c) { return int_answer(c.machine.identity.version); });
    install(1401, 6, [](MachineCall& c) { return int_answer(c.machine.identity.serial); });
    install(1402, 10, [](MachineCall& c) {
        c.machine.identity.serial = static_cast<std::int32_t>(le32(payload(c), 0));
        return Answer{};
    });
    install(1405, 6, [](MachineCall& c) {
        ++c.machine.identity.hardware_tests;
        return Answer{};
    });
    install(1413, 6, [](MachineCall& c) {
        ++c.machine.identity.software_tests;
        return Answer{};
    });
    // The text with exactly one zero byte, at its end.
    install(1406, 0, [](MachineCall& c) {
        const Bytes& p = payload(c);
        // The empty case must be tested first, since back() needs an element. The search leaves
        // out the last byte, so finding nothing returns its position: A, B, 0 passes and A, 0, B,
        // 0 is refused. A lone zero byte passes as an empty text.
        if (p.empty() || p.back() != 0 || std::find(p.begin(), p.end() - 1, 0) != p.end() - 1) {
            c.violation("MAC text without exactly one zero byte at its end");
            return status(kStatusBadRequest);
        }
        c.machine.identity.mac = p;
        return Answer{};
    });
    // The text goes back with its closing zero byte, or as an empty answer if 1406 has not set
    // one.
    install(1407, 6, [](MachineCall& c) { return Answer{0, c.machine.identity.mac}; });
}

} // namespace sim
