// The motion parameters: command 1 reads and command 6 writes 4 value bytes
// of a parameter and an axis, both 16-bit. Only the parameters the link
// has functions for exist; the controller's own parameters travel with
// axis 0, and byte parameters carry three zero bytes after the byte.
#include <algorithm>
#include <array>

#include "sim_answers.h"

namespace sim {
namespace {

constexpr std::array<std::uint16_t, 34> kByteParameters = {
    1, 7, 9, 12, 13, 14, 15, 16, 17, 23, 26, 27, 28, 29, 30, 31, 32,
    33, 34, 37, 38, 39, 41, 42, 43, 44, 47, 48, 49, 50, 51, 52, 53, 54};
constexpr std::array<std::uint16_t, 17> kIntParameters = {2, 3, 4, 5, 6, 8, 10, 11, 18, 19, 20, 21, 22, 24, 35, 36, 45};
// Parameters of the whole controller, not of an axis.
constexpr std::array<std::uint16_t, 8> kControllerParameters = {16, 17, 38, 42, 43, 52, 53, 54};

template <std::size_t N>
bool listed(const std::array<std::uint16_t, N>& list, std::uint16_t parameter)
{
    return std::find(list.begin(), list.end(), parameter) != list.end();
}

// The parameter and axis of a request; false after a violation, or with
// unknown_axis set for an axis the controller does not have.
bool check_address(MachineCall& c, bool& unknown_axis)
{
    const std::uint16_t parameter = le16(payload(c), 0);
    const std::uint16_t axis = le16(payload(c), 2);
    unknown_axis = false;
    if (!listed(kByteParameters, parameter) && !listed(kIntParameters, parameter)) {
        c.violation("parameter " + std::to_string(parameter) + " does not exist");
        return false;
    }
    if (listed(kControllerParameters, parameter)) {
        if (axis != 0) {
            c.violation("controller parameter " + std::to_string(parameter) + " with axis " + std::to_string(axis));
            return false;
        }
        return true;
    }
    unknown_axis = axis >= c.controller.axis_count || axis >= kMachineAxes;
    return true;
}

} // namespace

void SimMachine::install_parameter_commands()
{
    install(1, 10, [](MachineCall& c) {
        bool unknown_axis = false;
        if (!check_address(c, unknown_axis))
            return status(kStatusBadRequest);
        if (unknown_axis)
            return status(kStatusNoSuchAxis);
        const auto key = std::make_pair(le16(payload(c), 0), le16(payload(c), 2));
        const auto it = c.machine.parameters.find(key);
        const std::array<std::uint8_t, 4> value = it == c.machine.parameters.end() ? std::array<std::uint8_t, 4>{}
                                                                                    : it->second;
        return Answer{0, Bytes(value.begin(), value.end())};
    });
    install(6, 14, [](MachineCall& c) {
        bool unknown_axis = false;
        if (!check_address(c, unknown_axis))
            return status(kStatusBadRequest);
        const Bytes& p = payload(c);
        const std::uint16_t parameter = le16(p, 0);
        if (listed(kByteParameters, parameter) && (p[5] != 0 || p[6] != 0 || p[7] != 0)) {
            c.violation("byte parameter " + std::to_string(parameter) + " with reserved bytes not zero");
            return status(kStatusBadRequest);
        }
        if (unknown_axis)
            return status(kStatusNoSuchAxis);
        c.machine.parameters[{parameter, le16(p, 2)}] = {p[4], p[5], p[6], p[7]};
        return Answer{};
    });
}

} // namespace sim
