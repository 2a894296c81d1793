// The MSetting_ exports: a getter and a setter for each motion parameter,
// expanded from the parameter table over the generic read and write.
#include "axis_params.h"
#include "export_guard.h"
#include "msetting_parameters.h"
#include "zentrac/zentrac.h"

using Link = zentrac::ControllerLink;

namespace {

// Fills the axis argument for parameters whose exports have no axis. It is the same number as axis
// 0 of the others, so only the parameter number tells the two kinds apart.
constexpr std::uint16_t kControllerAxis = 0;

// Getters by result: the failure value on an invalid handle as on a failed read.
std::int32_t get_Value(ControllerHandle h, std::uint16_t parameter, std::uint16_t axis)
{
    // The lambda returns the value itself and no code, so -1 is the only sign of failure, and a
    // parameter that really holds -1 looks the same.
    return zentrac::ValueWithLink<std::int32_t>(
        h, -1, [&](Link& link) { return zentrac::ReadAxisParamInt(link, parameter, axis); });
}

unsigned char get_Byte(ControllerHandle h, std::uint16_t parameter, std::uint16_t axis)
{
    return zentrac::ValueWithLink<std::uint8_t>(
        h, 0xFF, [&](Link& link) { return zentrac::ReadAxisParamByte(link, parameter, axis); });
}

// Non-zero, the failure value 0xFF included.
unsigned char get_Flag(ControllerHandle h, std::uint16_t parameter, std::uint16_t axis)
{
    return get_Byte(h, parameter, axis) != 0 ? 1 : 0;
}

// Setters by value width, then by result.
int set_Int(ControllerHandle h, std::uint16_t parameter, std::uint16_t axis, std::int32_t value)
{
    return zentrac::WithLink(h, [&](Link& link) { return zentrac::WriteAxisParamInt(link, parameter, axis, value); });
}

int set_Byte(ControllerHandle h, std::uint16_t parameter, std::uint16_t axis, unsigned char value)
{
    return zentrac::WithLink(h, [&](Link& link) { return zentrac::WriteAxisParamByte(link, parameter, axis, value); });
}

// Does nothing by itself; it exists so that the macros can paste result_ and the setter column for
// both kinds of setter.
int result_Code(int rc)
{
    return rc;
}

// Folds every failure into 1, so callers of these setters learn that a write failed but not why.
int result_One(int rc)
{
    return rc == LINK_OK ? 0 : 1;
}

} // namespace

// The C types of the table's columns.
#define MSETTING_RESULT_Value std::int32_t
#define MSETTING_RESULT_Byte unsigned char
#define MSETTING_RESULT_Flag unsigned char
// The column words are pasted into names. A new value word needs both a MSETTING_VALUE_ type and a
// set_ function, a new result word a MSETTING_RESULT_ type and a get_ function.
#define MSETTING_VALUE_Int std::int32_t
#define MSETTING_VALUE_Byte unsigned char

// A row with n = 5, name Foo, value Int, result Value and setter One would become MSetting_GetFoo,
// returning get_Value(h, 5, axis), and MSetting_SetFoo, returning result_One(set_Int(h, 5, axis,
// v)).
#define MSETTING_EXPORTS_Axis(n, name, value, result, setter)                                                 \
    ZENTRAC_API MSETTING_RESULT_##result MSetting_Get##name(ControllerHandle h, std::uint8_t axis)            \
    {                                                                                                          \
        return get_##result(h, n, axis);                                                                       \
    }                                                                                                          \
    ZENTRAC_API int MSetting_Set##name(ControllerHandle h, std::uint8_t axis, MSETTING_VALUE_##value v)       \
    {                                                                                                          \
        return result_##setter(set_##value(h, n, axis, v));                                                    \
    }

// The same pair without an axis parameter.
#define MSETTING_EXPORTS_None(n, name, value, result, setter)                                                 \
    ZENTRAC_API MSETTING_RESULT_##result MSetting_Get##name(ControllerHandle h)                               \
    {                                                                                                          \
        return get_##result(h, n, kControllerAxis);                                                            \
    }                                                                                                          \
    ZENTRAC_API int MSetting_Set##name(ControllerHandle h, MSETTING_VALUE_##value v)                          \
    {                                                                                                          \
        return result_##setter(set_##value(h, n, kControllerAxis, v));                                         \
    }

// Pastes the axis column, Axis or None, to choose one of the two macros above, then drops it from
// the arguments.
#define MSETTING_EXPORTS(n, name, value, axis, result, setter) MSETTING_EXPORTS_##axis(n, name, value, result, setter)

extern "C" {
// Each table row yields two exported functions, so renaming a row changes the library's interface.
// The expansion must stay within extern "C" to keep the names unmangled.
ZENTRAC_MSETTING_PARAMETERS(MSETTING_EXPORTS)
} // extern "C"
