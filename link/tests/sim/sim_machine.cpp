/*
 * Holds the simulated machine's state behind one mutex and moves it forward in discrete steps. The
 * constructor registers the command handlers with the controller; each request then runs its
 * handler under the lock with a MachineCall that refers to the live state. Handlers that count as
 * polls call advance() first and read the result afterwards, so time stands still between polls.
 * Tests reach the same state through state(), update() and violations(), which take the same lock.
 */
#include "sim_machine.h"

#include <cmath>

namespace sim {

void MachineCall::violation(const std::string& text) const
{
    violations.push_back("code " + std::to_string(request.code) + ": " + text);
}

void set_axis_position(SimAxis& axis, float position, float pulses_per_unit)
{
    axis.position = position;
    axis.pulses = static_cast<std::int32_t>(std::lround(static_cast<double>(position) * pulses_per_unit));
}

SimMachine::SimMachine(SimController& controller, Options options) : controller_(controller), options_(options)
{
    install_commands();
}

MachineState SimMachine::state() const
{
    std::lock_guard lock(mutex_);
    return machine_;
}

// The mutex is not recursive, so the change must not call state(), update() or violations() on
// this machine; it would deadlock.
void SimMachine::update(const std::function<void(MachineState&)>& change)
{
    std::lock_guard lock(mutex_);
    change(machine_);
}

std::vector<std::string> SimMachine::violations() const
{
    std::lock_guard lock(mutex_);
    return violations_;
}

void SimMachine::install(std::uint16_t code, std::size_t length, Handler handler)
{
    // The stored command refers to this object, so the machine must outlive any request the
    // controller may still dispatch to it. The lock is held for the whole handler, which therefore
    // sees no change from the test side halfway.
    controller_.set_command(code, {length, [this, handler = std::move(handler)](ControllerModel& m, const Request& r) {
        std::lock_guard lock(mutex_);
        MachineCall call{machine_, m, r, violations_};
        return handler(call);
    }});
}

void SimMachine::install_commands()
{
    install_axis_commands();
    install_vector_commands();
    install_io_commands();
    install_identity_commands();
    install_motion_commands();
    install_liner_commands();
    install_parameter_commands();
    // The state byte is a poll.
    install(1000, 6, [this](MachineCall& c) {
        advance(c.machine, c.controller);
        return Answer{0, Bytes{c.controller.state}};
    });
}

namespace {

constexpr std::uint8_t kStateIdle = 1;
constexpr std::uint8_t kStateHoming = 2;
constexpr std::uint8_t kStateCliping = 21;
constexpr std::uint8_t kStateEdging = 22;

// Runs the next point of the vector buffer: its axes move there.
void run_vector_point(MachineState& machine, float pulses_per_unit)
{
    SimVector& v = machine.vector;
    if (v.paused || v.queue.empty())
        return;
    const VectorPoint point = v.queue.front();
    v.queue.pop_front();
    double squares = 0;
    std::size_t at = 0;
    for (std::size_t axis = 0; axis < kMachineAxes; ++axis) {
        if ((point.mask & (1u << axis)) == 0 || at >= point.positions.size())
            continue;
        SimAxis& a = machine.axes[axis];
        // The positions are packed, one for each set bit of the mask. Mask 5 with positions 3 and
        // 4 moves axis 0 to 3 and axis 2 to 4; starting from 0, that adds 5 to run_length. The
        // distance must be taken before the axis is overwritten.
        const double d = static_cast<double>(point.positions[at++]) - a.position;
        squares += d * d;
        set_axis_position(a, point.positions[at - 1], pulses_per_unit);
    }
    v.run_length += static_cast<float>(std::sqrt(squares));
}

// Runs the next entry of the interpolation buffer: its axes reach their ends.
void run_liner_entry(MachineState& machine, float pulses_per_unit)
{
    SimLiner& l = machine.liner;
    if (!l.started || l.paused || l.queue.empty())
        return;
    // Copied, not referenced, because pop_front destroys the element.
    const LinerEntry entry = l.queue.front();
    l.queue.pop_front();
    l.mark = entry.mark;
    for (std::size_t i = 0; i < entry.axes.size() && i < entry.positions.size(); ++i) {
        if (entry.axes[i] >= kMachineAxes)
            continue;
        SimAxis& a = machine.axes[entry.axes[i]];
        // Entries are given in pulses, so here the position follows from them: 250 pulses at 100 a
        // unit give 2.5.
        a.pulses = entry.positions[i];
        a.position = static_cast<float>(entry.positions[i]) / pulses_per_unit;
    }
}

} // namespace

// Takes no lock itself; handlers call it with the mutex already held.
void SimMachine::advance(MachineState& machine, ControllerModel& controller) const
{
    for (SimAxis& a : machine.axes) {
        if (a.paused)
            continue;
        switch (a.motion) {
        case SimAxis::Motion::Still:
            break;
        case SimAxis::Motion::Step:
            // Counted down before the test, so a move given 3 polls ends within the third. A
            // paused axis skips this and keeps its remaining count.
            if (--a.polls_left <= 0) {
                set_axis_position(a, a.target, options_.pulses_per_unit);
                a.motion = SimAxis::Motion::Still;
            }
            break;
        case SimAxis::Motion::Jog:
            set_axis_position(a, a.position + static_cast<float>(a.direction) * options_.jog_step,
                              options_.pulses_per_unit);
            break;
        case SimAxis::Motion::Homing:
            if (--a.polls_left <= 0) {
                set_axis_position(a, 0, options_.pulses_per_unit);
                a.states[0] = 1;
                a.motion = SimAxis::Motion::Still;
            }
            break;
        }
    }
    bool homing = false;
    for (const SimAxis& a : machine.axes)
        homing = homing || a.motion == SimAxis::Motion::Homing;
    // The state byte leaves homing once no axis is homing any more; a paused homing axis therefore
    // holds it.
    if (controller.state == kStateHoming && !homing)
        controller.state = kStateIdle;
    SimEdge& e = machine.edge;
    // The count stops at 0, so the state is reset just once, and not if something else has
    // replaced the trace's state meanwhile.
    if (e.polls_left > 0 && --e.polls_left == 0 &&
        (controller.state == kStateEdging || controller.state == kStateCliping))
        controller.state = kStateIdle;
    // The buffers run after the axis moves, so on an axis that does both in one step the buffered
    // position wins.
    run_vector_point(machine, options_.pulses_per_unit);
    run_liner_entry(machine, options_.pulses_per_unit);
}

} // namespace sim
