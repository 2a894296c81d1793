// Digital inputs and outputs, axis states, PWM and DA channels.
#include "axis_replies.h"
#include "export_guard.h"
#include "machine_fields.h"
#include "message_builders.h"
#include "zentrac/zentrac.h"

using zentrac::SendFields;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;
using W = qm::ByteWriter;

// QMXReadAxisStates copies the whole record into the caller's memory, so its size is part of the C
// interface. A changed field or added padding stops the build here.
static_assert(sizeof(AxisStateRecord) == 14, "AxisStateRecord is 14 bytes");

namespace {

enum Code : std::uint16_t {
    kWriteOutBit = 1120,
    kReadInBit = 1121,
    kReadOutBit = 1122,
    kWriteOutPort = 1123,
    kReadInPort = 1124,
    kReadOutPort = 1125,
    // One pair of codes serves PWM duty, DA output and PWM frequency; the channel number in the
    // payload tells them apart.
    kWritePwmDa = 1126,
    kReadPwmDa = 1127,
    kEmgState = 1129,
};

// Channel numbers of PWM channel or DA output n.
enum ChannelBase : std::uint16_t {
    // With n = 3 the duty is channel 43, the DA output 53 and the frequency 73. To keep clear of
    // the next base, n has to stay below 10 for duty and below 20 for DA.
    kPwmDuty = 40,
    kDaOut = 50,
    kPwmFrequency = 70,
};

// LEDs are ordinary output bits, numbered upward from this one and written with the same command
// as the others.
constexpr std::uint16_t kLedBit = 60;
constexpr int kBad = LINK_ERR_BAD_ARGUMENT;

// Sends the payload fill writes; the reply's data must hold a field of
// width bytes at its start, read by take.
template <typename Fill, typename Take>
int query_fields(Link& link, std::uint16_t code, std::size_t width, Fill fill, Take take)
{
    // Owns the bytes that the reader below walks over, so it has to live until take has returned.
    zentrac::ReplyMessage reply;
    int rc = zentrac::ExecuteFields(link, code, reply, fill);
    if (rc != LINK_OK)
        return rc;
    qm::ByteReader r(zentrac::ReplyReader(reply.view()).data());
    // This one test covers all that take reads, so width must be no less than the bytes take
    // consumes, such as 4 for an i32. Data beyond width is ignored.
    if (!r.has(width))
        return LINK_ERR_NO_TRANSPORT;
    // Runs only after the exchange and the length test have succeeded, so a failed query leaves
    // the caller's output unchanged.
    take(r);
    return LINK_OK;
}

int read_bit(Link& link, std::uint16_t code, std::uint16_t bit, std::uint8_t* level)
{
    // Tested before anything is sent, because the lambda that stores the level writes through the
    // pointer without a test of its own.
    if (level == nullptr)
        return kBad;
    return query_fields(link, code, 1, [&](W& w) { w.u16(bit); }, [&](qm::ByteReader& r) { *level = r.u8(); });
}

int read_port(Link& link, std::uint16_t code, std::int32_t* value)
{
    // QueryInt takes a reference, so null has to be turned away before the pointer is
    // dereferenced.
    return value == nullptr ? kBad : zentrac::QueryInt(link, code, *value);
}

// Shared by QMXWriteOutBit and QMXWriteLed. The payload is three bytes, the bit number and then
// the level, which is sent as given.
int write_bit(Link& link, std::uint16_t bit, std::uint8_t level)
{
    return SendFields(link, kWriteOutBit, [&](W& w) { w.u16(bit); w.u8(level); });
}

// 1126: the value at 6, the channel at 10.
int WritePwmDaValue(Link& link, std::uint16_t channel, std::int32_t value)
{
    return SendFields(link, kWritePwmDa, [&](W& w) { w.i32(value); w.u16(channel); });
}

// 1127: the channel at 6; the first 4 bytes of the reply data.
int ReadPwmDaValue(Link& link, std::uint16_t channel, std::int32_t* value)
{
    if (value == nullptr)
        return kBad;
    // The width of 4 matches the single i32 that is read; change both together.
    return query_fields(link, kReadPwmDa, 4, [&](W& w) { w.u16(channel); },
                        [&](qm::ByteReader& r) { *value = r.i32(); });
}

// Reads the axis states and hands the record to pick; outputs checked first.
template <typename Pick>
int axis_state(ControllerHandle h, std::uint8_t axis, bool outputs_given, Pick pick)
{
    return WithLink(h, [&](Link& link) {
        // The exports work out outputs_given before the call, but it is tested only after the
        // handle lookup, so an invalid handle gives 9 even when the outputs are null too.
        if (!outputs_given)
            return kBad;
        AxisStateRecord record{};
        // The whole record is read even when pick wants one field. Fields that must belong to the
        // same moment should therefore come from one QMXReadAxisStates call, not from several of
        // the narrower exports.
        int rc = zentrac::ReadAxisStates(link, axis, record);
        if (rc == LINK_OK)
            pick(record);
        return rc;
    });
}

std::uint16_t channel(ChannelBase base, std::uint8_t n)
{
    // The sum is an int and fits 16 bits for any n: the largest is 70 + 255 = 325.
    return static_cast<std::uint16_t>(base + n);
}

} // namespace

extern "C" {

ZENTRAC_API int QMXWriteOutBit(ControllerHandle h, std::uint16_t bit, std::uint8_t level)
{
    return WithLink(h, [&](Link& link) { return write_bit(link, bit, level); });
}

ZENTRAC_API int QMXWriteLed(ControllerHandle h, std::uint8_t led, std::uint8_t on)
{
    // The LED outputs are active low.
    return WithLink(h, [&](Link& link) {
        // LED 2 becomes bit 62. An on of 0 sends level 1, and any other value sends level 0.
        return write_bit(link, static_cast<std::uint16_t>(kLedBit + led), on == 0 ? 1 : 0);
    });
}

ZENTRAC_API int QMXReadInBit(ControllerHandle h, std::uint16_t bit, std::uint8_t* level)
{
    // Inputs and outputs differ only in the command code; read_bit does the rest for both.
    return WithLink(h, [&](Link& link) { return read_bit(link, kReadInBit, bit, level); });
}

ZENTRAC_API int QMXReadOutBit(ControllerHandle h, std::uint16_t bit, std::uint8_t* level)
{
    return WithLink(h, [&](Link& link) { return read_bit(link, kReadOutBit, bit, level); });
}

ZENTRAC_API int QMXWriteOutPort(ControllerHandle h, std::int32_t first, std::int32_t second)
{
    return WithLink(h, [&](Link& link) {
        // Both words travel in one message, first and then second, so one command sets the two
        // together.
        return SendFields(link, kWriteOutPort, [&](W& w) { w.i32(first); w.i32(second); });
    });
}

ZENTRAC_API int QMXReadInPort(ControllerHandle h, std::int32_t* value)
{
    return WithLink(h, [&](Link& link) { return read_port(link, kReadInPort, value); });
}

ZENTRAC_API int QMXReadOutPort(ControllerHandle h, std::int32_t* value)
{
    return WithLink(h, [&](Link& link) { return read_port(link, kReadOutPort, value); });
}

ZENTRAC_API int QMXReadEMGState(ControllerHandle h, std::uint8_t* state)
{
    return WithLink(h, [&](Link& link) {
        return state == nullptr ? kBad : zentrac::QueryByte(link, kEmgState, *state);
    });
}

ZENTRAC_API int QMXReadAxisStates(ControllerHandle h, std::uint8_t axis, AxisStateRecord* record)
{
    // The lambda dereferences record, which is sound because axis_state runs it only when
    // outputs_given is true.
    return axis_state(h, axis, record != nullptr, [&](const AxisStateRecord& r) { *record = r; });
}

ZENTRAC_API int QMXReadHomeState(ControllerHandle h, std::uint8_t axis, std::uint8_t* state)
{
    return axis_state(h, axis, state != nullptr, [&](const AxisStateRecord& r) { *state = r.home; });
}

ZENTRAC_API int QMXReadAlarmState(ControllerHandle h, std::uint8_t axis, std::uint8_t* state)
{
    return axis_state(h, axis, state != nullptr, [&](const AxisStateRecord& r) { *state = r.alarm; });
}

ZENTRAC_API int QMXReadSdStates(ControllerHandle h, std::uint8_t axis, std::uint8_t* state)
{
    return axis_state(h, axis, state != nullptr, [&](const AxisStateRecord& r) { *state = r.sd; });
}

ZENTRAC_API int QMXReadInpStates(ControllerHandle h, std::uint8_t axis, std::uint8_t* state)
{
    return axis_state(h, axis, state != nullptr, [&](const AxisStateRecord& r) { *state = r.inp; });
}

ZENTRAC_API int QMXReadElStates(ControllerHandle h, std::uint8_t axis, std::uint8_t* first, std::uint8_t* second)
{
    // Both pointers are required: if either is null the call gives 2 and writes neither.
    return axis_state(h, axis, first != nullptr && second != nullptr, [&](const AxisStateRecord& r) {
        *first = r.el[0];
        *second = r.el[1];
    });
}

ZENTRAC_API int QMXReadHandWheelStates(ControllerHandle h, std::uint8_t axis, std::uint8_t* first,
                                       std::uint8_t* second)
{
    // As with QMXReadElStates, one null pointer fails the call before anything is read.
    return axis_state(h, axis, first != nullptr && second != nullptr, [&](const AxisStateRecord& r) {
        *first = r.hand_wheel[0];
        *second = r.hand_wheel[1];
    });
}

ZENTRAC_API int QMXWritePwmDuty(ControllerHandle h, std::uint8_t n, std::int32_t value)
{
    // Output 0 is channel 40. The value goes out as a signed 32-bit number, without scaling or a
    // range test.
    return WithLink(h, [&](Link& link) { return WritePwmDaValue(link, channel(kPwmDuty, n), value); });
}

ZENTRAC_API int QMXWriteDaOut(ControllerHandle h, std::uint8_t n, std::int32_t value)
{
    return WithLink(h, [&](Link& link) { return WritePwmDaValue(link, channel(kDaOut, n), value); });
}

ZENTRAC_API int QMXWritePwmFreqency(ControllerHandle h, std::uint8_t n, std::int32_t value)
{
    // The same n names one PWM channel in both calls: for n = 1 the duty is channel 41 and the
    // frequency channel 71.
    return WithLink(h, [&](Link& link) { return WritePwmDaValue(link, channel(kPwmFrequency, n), value); });
}

ZENTRAC_API int QMXReadPwmDuty(ControllerHandle h, std::uint8_t n, std::int32_t* value)
{
    // Uses the same channel numbering as QMXWritePwmDuty, so n means the same when reading and
    // writing.
    return WithLink(h, [&](Link& link) { return ReadPwmDaValue(link, channel(kPwmDuty, n), value); });
}

ZENTRAC_API int QMXReadDaOut(ControllerHandle h, std::uint8_t n, std::int32_t* value)
{
    return WithLink(h, [&](Link& link) { return ReadPwmDaValue(link, channel(kDaOut, n), value); });
}

ZENTRAC_API int QMXReadPwmFreqency(ControllerHandle h, std::uint8_t n, std::int32_t* value)
{
    return WithLink(h, [&](Link& link) { return ReadPwmDaValue(link, channel(kPwmFrequency, n), value); });
}

} // extern "C"
