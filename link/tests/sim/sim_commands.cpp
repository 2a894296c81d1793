/*
 * Builds the commands a new controller starts with, each for a 6-byte message, which carries no
 * payload, and looks commands up by code for the controller.
 */
#include "sim_commands.h"

namespace sim {
namespace {

Answer byte_answer(std::uint8_t value)
{
    return Answer{0, Bytes{value}};
}

} // namespace

CommandTable CommandTable::standard()
{
    CommandTable t;
    t.set(0, {6, [](ControllerModel&, const Request&) { return Answer{}; }});
    t.set(1000, {6, [](ControllerModel& m, const Request&) { return byte_answer(m.current_state()); }});
    t.set(1412, {6, [](ControllerModel& m, const Request&) { return byte_answer(m.axis_count); }});
    return t;
}

// The pointer stays good when other codes are added.
const CommandSpec* CommandTable::find(std::uint16_t code) const
{
    auto it = specs_.find(code);
    return it == specs_.end() ? nullptr : &it->second;
}

} // namespace sim
