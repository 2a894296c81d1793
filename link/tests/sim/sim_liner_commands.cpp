// The interpolation buffer (codes 43 to 60) and position compare (85 to
// 91). Lines and arcs take one entry of the buffer each; once started, the
// buffer runs one entry a poll. A line, arc or start with no group entered
// is refused with a status, as the controller does.
#include <algorithm>
#include <array>

#include "sim_answers.h"

namespace sim {
namespace {

constexpr std::int32_t kStatusNotEntered = 7;
// Offset in the payload where the positions start; the axis bytes follow them at 8 + 4n. The
// payload is the request less 6 bytes, so a line of 2 axes is 24 bytes long with a payload of 18,
// and its axis bytes sit at 16 and 17.
constexpr std::size_t kLineHeader = 8; // a, c, n, d and the value b

// An empty buffer counts as not running although started stays set, so a line queued after the
// buffer has run dry runs at the next poll without a new start.
bool running(const SimLiner& l)
{
    return l.started && !l.paused && !l.queue.empty();
}

// The line of 59: 14 + 5n bytes, n >= 1 distinct axes; false after a violation.
bool read_line(MachineCall& c, LinerEntry& entry)
{
    const Bytes& p = payload(c);
    const std::size_t n = p.size() > 2 ? p[2] : 0;
    // Must come before the loop: the exact length is what keeps the reads at 8 + 4n + i inside the
    // payload.
    if (n == 0 || c.request.length != 14 + 5 * n) {
        c.violation("line of " + std::to_string(c.request.length) + " bytes for " + std::to_string(n) + " axes");
        return false;
    }
    // One flag for each value a byte can take, so no axis number falls outside the array. Numbers
    // from kMachineAxes up are accepted here and passed over when the entry runs.
    std::array<bool, 256> seen{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t axis = p[kLineHeader + 4 * n + i];
        if (seen[axis]) {
            c.violation("line with axis " + std::to_string(axis) + " twice");
            return false;
        }
        seen[axis] = true;
        entry.axes.push_back(axis);
        entry.positions.push_back(static_cast<std::int32_t>(le32(p, kLineHeader + 4 * i)));
    }
    entry.mark = static_cast<std::int32_t>(le32(p, 4));
    entry.raw = p;
    return true;
}

// A buffer not entered is reported ahead of a full one, and a refused entry leaves the counts and
// the ended flag as they were. An accepted entry takes back the end set by 53.
Answer queue_entry(MachineCall& c, LinerEntry entry)
{
    SimLiner& l = c.machine.liner;
    if (!l.entered)
        return status(kStatusNotEntered);
    if (l.queue.size() >= l.capacity)
        return status(kStatusBufferFull);
    (entry.arc ? l.arcs : l.lines) += 1;
    l.queue.push_back(std::move(entry));
    l.ended = false;
    return {};
}

} // namespace

void SimMachine::install_liner_commands()
{
    // Enter: a group byte, n and n axis bytes, at most 32.
    install(43, 0, [](MachineCall& c) {
        const Bytes& p = payload(c);
        const std::size_t n = p.size() >= 2 ? p[1] : 0;
        if (p.size() < 2 || n > kLinerMaxAxes || c.request.length != 8 + n) {
            c.violation("enter of " + std::to_string(c.request.length) + " bytes for " + std::to_string(n) + " axes");
            return status(kStatusBadRequest);
        }
        SimLiner& l = c.machine.liner;
        // The capacity has to be saved across the reset, or a size set by a test would be lost at
        // each enter. Everything else starts afresh, so entries still waiting from an earlier
        // group are dropped.
        const std::size_t capacity = l.capacity;
        l = SimLiner{};
        l.capacity = capacity;
        l.entered = true;
        l.group = p[0];
        l.axes.assign(p.begin() + 2, p.end());
        return Answer{};
    });
    install(44, 8, [](MachineCall& c) {
        SimLiner& l = c.machine.liner;
        if (!l.entered)
            return status(kStatusNotEntered);
        // Adding an axis the group already has succeeds and changes nothing, so one erase in 45 is
        // enough to remove it.
        if (std::find(l.axes.begin(), l.axes.end(), payload(c)[1]) == l.axes.end())
            l.axes.push_back(payload(c)[1]);
        return Answer{};
    });
    install(45, 8, [](MachineCall& c) {
        SimLiner& l = c.machine.liner;
        if (!l.entered)
            return status(kStatusNotEntered);
        std::erase(l.axes, payload(c)[1]);
        return Answer{};
    });
    install(46, 7, [](MachineCall& c) {
        SimLiner& l = c.machine.liner;
        if (!l.entered)
            return status(kStatusNotEntered);
        // Also the way to resume after 47. An empty buffer may be started; entries queued later
        // then run as they come.
        l.started = true;
        l.paused = false;
        return Answer{};
    });
    install(47, 7, [](MachineCall& c) {
        // A pause before any start is answered as a success but does not stick, so it cannot hold
        // back a later start.
        c.machine.liner.paused = c.machine.liner.started;
        return Answer{};
    });
    // State (a poll): 0 idle, 1 running, 2 paused.
    install(48, 7, [this](MachineCall& c) {
        // The step is taken before the state is read, so the poll that runs the last entry already
        // answers 0. With two entries queued and started, the first poll answers 1 and the second
        // 0.
        advance(c.machine, c.controller);
        const SimLiner& l = c.machine.liner;
        return byte_answer(running(l) ? 1 : l.started && l.paused && !l.queue.empty() ? 2 : 0);
    });
    // Check-down (a poll): 1 once the buffer has run dry.
    install(49, 7, [this](MachineCall& c) {
        advance(c.machine, c.controller);
        return byte_answer(c.machine.liner.queue.empty() ? 1 : 0);
    });
    for (std::uint16_t code : {50, 51}) {
        install(code, 7, [](MachineCall& c) {
            SimLiner& l = c.machine.liner;
            // Drops the entries not yet run but keeps the group entered and the last mark, so new
            // lines are accepted at once and wait for another 46.
            l.queue.clear();
            l.started = false;
            l.paused = false;
            return Answer{};
        });
    }
    install(53, 7, [](MachineCall& c) {
        if (!c.machine.liner.entered)
            return status(kStatusNotEntered);
        c.machine.liner.ended = true;
        return Answer{};
    });
    install(54, 7, [](MachineCall& c) {
        const SimLiner& l = c.machine.liner;
        // The min keeps the unsigned subtraction from wrapping should a test lower the capacity
        // below what is already queued.
        return u16_answer(static_cast<std::uint16_t>(l.capacity - std::min(l.capacity, l.queue.size())));
    });
    install(55, 7, [](MachineCall& c) { return int_answer(c.machine.liner.mark); });
    install(56, 7, [](MachineCall& c) {
        const SimLiner& l = c.machine.liner;
        return int_answer(running(l) ? l.speed_limit : 0);
    });
    install(57, 11, [](MachineCall& c) {
        c.machine.liner.speed_limit = static_cast<std::int32_t>(le32(payload(c), 0));
        return Answer{};
    });
    install(59, 0, [](MachineCall& c) {
        LinerEntry entry;
        if (!read_line(c, entry))
            return status(kStatusBadRequest);
        return queue_entry(c, std::move(entry));
    });
    // a, c, d, e, the mark b at 10, f, g, h, i, then j and k.
    install(60, 32, [](MachineCall& c) {
        LinerEntry entry;
        // Just the mark is decoded; axes and positions stay empty, so running an arc updates the
        // mark reported by 55 and moves no axis.
        entry.arc = true;
        entry.mark = static_cast<std::int32_t>(le32(payload(c), 4));
        entry.raw = payload(c);
        return queue_entry(c, std::move(entry));
    });

    // Position compare.
    install(85, 9, [](MachineCall& c) {
        std::copy_n(payload(c).begin(), 3, c.machine.compare.config.begin());
        return Answer{};
    });
    install(86, 6, [](MachineCall& c) {
        // Both are reset together because 88 uses runned as an index into points.
        c.machine.compare.points.clear();
        c.machine.compare.runned = 0;
        return Answer{};
    });
    install(87, 16, [](MachineCall& c) {
        SimCompare& k = c.machine.compare;
        if (k.points.size() >= k.capacity)
            return status(kStatusBufferFull);
        const Bytes& p = payload(c);
        k.points.push_back({static_cast<std::int32_t>(le32(p, 0)), static_cast<std::int32_t>(le32(p, 4)), p[8], p[9]});
        return Answer{};
    });
    // The position of the next point to run, 0 when none is left.
    install(88, 6, [](MachineCall& c) {
        const SimCompare& k = c.machine.compare;
        // A negative count is taken as 0 and gives the first point. With 3 points and runned at 2
        // the answer is the position of the third; at 3 it is 0.
        const auto next = static_cast<std::size_t>(std::max(0, k.runned));
        return int_answer(next < k.points.size() ? k.points[next].a : 0);
    });
    install(89, 6, [](MachineCall& c) { return int_answer(c.machine.compare.runned); });
    install(90, 6, [](MachineCall& c) {
        const SimCompare& k = c.machine.compare;
        return u16_answer(static_cast<std::uint16_t>(k.capacity - std::min(k.capacity, k.points.size())));
    });
    install(91, 6, [](MachineCall& c) {
        const auto& config = c.machine.compare.config;
        return Answer{0, Bytes(config.begin(), config.end())};
    });
}

} // namespace sim
