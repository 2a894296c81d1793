// Settings text exports: single settings through the text command 1022.
// Numbers are written and read with '.' whatever the process locale.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "export_guard.h"
#include "message_builders.h"
#include "profile/number_text.h"
#include "zentrac/zentrac.h"

using zentrac::Guarded;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;

namespace {

constexpr std::uint16_t kSettingText = 1022;
// With the two characters of "=?" the longest query text is 253 + 2 = 255 characters, before its
// zero byte.
constexpr std::size_t kMaxKeyChars = 253;
constexpr std::size_t kMaxValueBytes = 255;

// Sends text with its zero byte; the reply into reply[capacity].
int text_command(Link& link, std::string_view text, char* reply, std::size_t capacity, std::size_t& length)
{
    // The + 1 counts the zero byte that is sent too. A null reply passes only with capacity 0,
    // which is how set_text calls this.
    if (text.size() + 1 > zentrac::kMaxPayload || (reply == nullptr && capacity != 0))
        return LINK_ERR_BAD_ARGUMENT;
    // A string_view need not end in a zero byte; the copy supplies one, and size() + 1 below sends
    // it.
    std::string line(text);
    return zentrac::SendTextCommand(link, kSettingText, line.c_str(), line.size() + 1, reply, capacity, &length);
}

// The value text of key: the reply up to its first zero byte.
int query_value(Link& link, const char* key, std::string& value)
{
    // Null is tested first because strlen must not see it. QMXGetSettingString relies on this for
    // its own key.
    if (key == nullptr || std::strlen(key) > kMaxKeyChars)
        return LINK_ERR_BAD_ARGUMENT;
    // One byte more than the query may fill, all zero at the start, so a zero byte remains behind
    // even a full reply of 255.
    char reply[kMaxValueBytes + 1] = {};
    std::size_t length = 0;
    // The key ACC1 is asked for as "ACC1=?".
    int rc = text_command(link, std::string(key) + "=?", reply, kMaxValueBytes, length);
    if (rc != LINK_OK)
        return rc;
    value.assign(reply, strnlen(reply, length));
    return LINK_OK;
}

// "%d": optional white space and sign, then digits; false when there are
// none or the number does not fit.
bool parse_int(std::string_view text, std::int32_t& out)
{
    // from_chars accepts neither leading white space nor a plus sign, so both are passed over by
    // hand.
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos)
        return false;
    // A plus is skipped only when something other than a minus follows. Otherwise "+-5" would be
    // read as -5; left in place, the plus makes from_chars fail. A lone "+" fails the same way.
    if (text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-')
        ++i;
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    // ec covers text without digits and numbers out of range, such as 3000000000. Text after the
    // digits is ignored, so "12\r\n" gives 12.
    if (ec != std::errc() || end == text.data() + i)
        return false;
    out = v;
    return true;
}

// out changes only when the query succeeds and its text parses as a number.
int get_int(ControllerHandle h, const std::string& key, std::int32_t* out)
{
    return WithLink(h, [&](Link& link) {
        if (out == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        std::string value;
        int rc = query_value(link, key.c_str(), value);
        if (rc == LINK_OK)
            parse_int(value, *out);
        return rc;
    });
}

// Unlike get_int, this writes *out after every successful query, whatever the text.
int get_double(ControllerHandle h, const std::string& key, double* out)
{
    return WithLink(h, [&](Link& link) {
        if (out == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        std::string value;
        int rc = query_value(link, key.c_str(), value);
        if (rc == LINK_OK)
            *out = qm::AtofCompat(value);
        return rc;
    });
}

int set_text(ControllerHandle h, const std::string& text)
{
    return WithLink(h, [&](Link& link) {
        std::size_t length = 0;
        // The reply is not wanted: null with capacity 0 is the pair text_command accepts, and
        // length only fills its parameter.
        return text_command(link, text, nullptr, 0, length);
    });
}

std::string axis_key(const char* stem, std::uint8_t axis)
{
    // Axes count from 0 in the API and from 1 in the keys: stem ACC and axis 0 give ACC1. The sum
    // is an int, so axis 255 gives 256 and does not wrap to 0.
    return stem + qm::FormatInt(axis + 1);
}

std::string axis_int(const char* stem, std::uint8_t axis, std::int32_t value)
{
    // ACC, axis 2 and value 500 give "ACC3=500".
    return axis_key(stem, axis) + "=" + qm::FormatInt(value);
}

} // namespace

extern "C" {

ZENTRAC_API int QMXCommand(ControllerHandle h, const char* text, char* reply, std::uint32_t capacity)
{
    return WithLink(h, [&](Link& link) {
        // Has to come before text_command, since building a string_view from a null pointer is
        // undefined.
        if (text == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        std::size_t length = 0;
        int rc = text_command(link, text, reply, capacity, length);
        // The zero byte is added only where there is room. A reply that fills the buffer has none,
        // and with capacity 0 a null reply is not touched.
        if (rc == LINK_OK && length < capacity)
            reply[length] = '\0';
        return rc;
    });
}

// size includes the closing zero byte, hence the minimum of 1.
ZENTRAC_API int QMXGetSettingString(ControllerHandle h, const char* key, char* buffer, std::int32_t size)
{
    return WithLink(h, [&](Link& link) {
        if (buffer == nullptr || size < 1)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        std::string value;
        int rc = query_value(link, key, value);
        if (rc != LINK_OK)
            return rc;
        // Removes one line end, "\n" or "\r\n"; a carriage return without a line feed stays.
        if (!value.empty() && value.back() == '\n') {
            value.pop_back();
            if (!value.empty() && value.back() == '\r')
                value.pop_back();
        }
        // Longer values are cut and still return LINK_OK: with size 8, a value of 10 characters
        // gives 7 and the zero byte.
        const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
        return static_cast<int>(LINK_OK);
    });
}

ZENTRAC_API int QMXGetSettingInt(ControllerHandle h, const char* key, std::int32_t* value)
{
    // get_int takes the key as a std::string, which must not be built from null, so the test
    // cannot be left to query_value.
    if (key == nullptr)
        return WithLink(h, [](Link&) { return static_cast<int>(LINK_ERR_BAD_ARGUMENT); });
    // Guarded also encloses the conversion of key to std::string, which can throw before WithLink
    // is entered. The exports below that build their key need it for the same reason.
    return Guarded([&] { return get_int(h, key, value); });
}

ZENTRAC_API int QMXGetSettingDouble(ControllerHandle h, const char* key, double* value)
{
    if (key == nullptr)
        return WithLink(h, [](Link&) { return static_cast<int>(LINK_ERR_BAD_ARGUMENT); });
    return Guarded([&] { return get_double(h, key, value); });
}

ZENTRAC_API int QMXSetZeroSpeed(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return Guarded([&] { return set_text(h, axis_int("ZeroSpeed", axis, value)); });
}
ZENTRAC_API int QMXGetZeroSpeed(ControllerHandle h, std::uint8_t axis, std::int32_t* value)
{
    return Guarded([&] { return get_int(h, axis_key("ZeroSpeed", axis), value); });
}
ZENTRAC_API int QMXSetLocateSpeed(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return Guarded([&] { return set_text(h, axis_int("LocateSpeed", axis, value)); });
}
ZENTRAC_API int QMXGetLocateSpeed(ControllerHandle h, std::uint8_t axis, std::int32_t* value)
{
    return Guarded([&] { return get_int(h, axis_key("LocateSpeed", axis), value); });
}
// The key is StartSpeed, without the Locate of the function's name; the getter must use the same
// stem.
ZENTRAC_API int QMXSetLocateStartSpeed(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return Guarded([&] { return set_text(h, axis_int("StartSpeed", axis, value)); });
}
ZENTRAC_API int QMXGetLocateStartSpeed(ControllerHandle h, std::uint8_t axis, std::int32_t* value)
{
    return Guarded([&] { return get_int(h, axis_key("StartSpeed", axis), value); });
}
// Acceleration and deceleration use the stems ACC and DeACC, so axis 0 has the keys ACC1 and
// DeACC1.
ZENTRAC_API int QMXSetLocateAcceleration(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return Guarded([&] { return set_text(h, axis_int("ACC", axis, value)); });
}
ZENTRAC_API int QMXGetLocateAcceleration(ControllerHandle h, std::uint8_t axis, std::int32_t* value)
{
    return Guarded([&] { return get_int(h, axis_key("ACC", axis), value); });
}
ZENTRAC_API int QMXSetLocateDeceleration(ControllerHandle h, std::uint8_t axis, std::int32_t value)
{
    return Guarded([&] { return set_text(h, axis_int("DeACC", axis, value)); });
}
ZENTRAC_API int QMXGetLocateDeceleration(ControllerHandle h, std::uint8_t axis, std::int32_t* value)
{
    return Guarded([&] { return get_int(h, axis_key("DeACC", axis), value); });
}
// Sent with six decimals: 1.5 for axis 0 becomes "UnitPulses1=1.500000", and finer digits are
// lost.
ZENTRAC_API int QMXSetUnitPulses(ControllerHandle h, std::uint8_t axis, double value)
{
    return Guarded([&] { return set_text(h, axis_key("UnitPulses", axis) + "=" + qm::FormatFixed(value, 6)); });
}
ZENTRAC_API int QMXGetUnitPulses(ControllerHandle h, std::uint8_t axis, double* value)
{
    return Guarded([&] { return get_double(h, axis_key("UnitPulses", axis), value); });
}

} // extern "C"
