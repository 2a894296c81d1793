// Program, run and state exports: one exchange each.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "command_message.h"
#include "controller_listing.h"
#include "export_guard.h"
#include "message_builders.h"
#include "zentrac/zentrac.h"

using zentrac::Guarded;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;

namespace {

enum Code : std::uint16_t {
    kRunProgram = 1003,
    kPause = 1006,
    kStop = 1007,
    kRunTemp = 1008,
    kRemainSpace = 1009,
    kStopReason = 1010,
    kRunningLine = 1011,
    kCheckProgram = 1015,
    kListPrograms = 1016,
    kRemoveAll = 1018,
    kDeleteProgram = 1019,
    kIpAddress = 1027,
    kSetCurrent = 1029,
    kGetFilePara = 204,
    kSetFilePara = 205,
    kReadMessage = 1222,
    kContinue = 2014,
};

constexpr std::size_t kParaNameField = 16;
// One less than the field, so that at least one zero byte always follows the name.
constexpr std::size_t kParaNameChars = 15;
constexpr std::size_t kIpCapacity = 20;

// For requests that are a code and nothing else; the exports below differ only in the code they
// pass.
int command(ControllerHandle h, std::uint16_t code)
{
    return WithLink(h, [&](Link& link) { return zentrac::SendCommand(link, code); });
}

// A program name as its bytes, without a zero byte.
int name_command(ControllerHandle h, std::uint16_t code, const char* name)
{
    return WithLink(h, [&](Link& link) {
        // The cast is needed because the lambda has no declared return type: all its returns must
        // deduce to the same type, int.
        if (name == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        return zentrac::SendBytesCommand(link, code, name, std::strlen(name));
    });
}

int query_int(ControllerHandle h, std::uint16_t code, std::int32_t* out)
{
    return WithLink(h, [&](Link& link) {
        if (out == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        return zentrac::QueryInt(link, code, *out);
    });
}

int listing(ControllerHandle h, std::uint16_t index, char* name, std::int32_t* value)
{
    return WithLink(h, [&](Link& link) { return zentrac::QueryListing(link, kListPrograms, index, name, value); });
}

// The first 15 characters of the name, zero-padded to 16 bytes.
void write_para_name(qm::ByteWriter& w, const char* name)
{
    // strnlen looks at no more than 15 characters, so a longer name is cut, not refused. A
    // 4-character name gives 4 bytes and 12 zeros, one of 20 characters gives 15 bytes and 1 zero,
    // and a null name gives 16 zeros.
    const std::size_t n = name == nullptr ? 0 : strnlen(name, kParaNameChars);
    w.bytes(name, n);
    w.zeros(kParaNameField - n);
}

// Takes the value as raw bits so that the int and float exports can share one message.
int set_file_para(ControllerHandle h, const char* name, std::uint16_t index, std::uint32_t value_bits)
{
    return WithLink(h, [&](Link& link) {
        zentrac::CommandMessage message(kSetFilePara);
        qm::ByteWriter& w = message.payload();
        // Layout: index widened to 32 bits, value, four zero bytes, name; 4 + 4 + 4 + 16 = 28
        // bytes. The name starts at offset 12 here but at offset 4 in get_file_para.
        w.u32(index);
        w.u32(value_bits);
        w.zeros(4);
        write_para_name(w, name);
        // finish() follows the last field and precedes bytes(); a field added to the message
        // belongs above it.
        message.finish();
        zentrac::ReplyMessage reply;
        return zentrac::ExecuteCommand(link, message.bytes(), reply);
    });
}

int get_file_para(ControllerHandle h, const char* name, std::uint16_t index, std::int32_t& bits)
{
    return WithLink(h, [&](Link& link) {
        zentrac::CommandMessage message(kGetFilePara);
        qm::ByteWriter& w = message.payload();
        // The payload has the same 28 bytes as the setter's, arranged as index, name and eight
        // zero bytes: 4 + 16 + 8.
        w.u32(index);
        write_para_name(w, name);
        w.zeros(8);
        message.finish();
        zentrac::ReplyMessage reply;
        int rc = zentrac::ExecuteCommand(link, message.bytes(), reply);
        if (rc != LINK_OK)
            return rc;
        std::int32_t v = 0;
        // Reads into a local first, so a reply too short for four bytes behind the header leaves
        // the caller's bits unchanged.
        if (!zentrac::ReplyReader(reply.view()).i32_at(zentrac::kReplyHeader, v))
            return static_cast<int>(LINK_ERR_NO_TRANSPORT);
        bits = v;
        return static_cast<int>(LINK_OK);
    });
}

// Joins the text of successive replies in buffer. Byte 0 of a reply tells whether more follows and
// the rest is text: the replies 0 'A' 'B' and 1 'C' give "ABC" and a total of 3. No zero byte is
// appended, so the caller must use total. It is written on success only; QMXReadMessage has set it
// to 0 beforehand.
int read_messages(Link& link, char* buffer, std::uint32_t capacity, std::uint32_t* total)
{
    std::array<std::uint8_t, zentrac::kMaxFrame> work{};
    std::size_t have = 0;
    for (;;) {
        std::size_t n = 0;
        int rc = zentrac::QueryBytes(link, kReadMessage, work.data(), work.size(), &n);
        if (rc != LINK_OK)
            return rc;
        // An empty reply has no leading byte, and n - 1 below would wrap around, so the loop must
        // end here.
        if (n == 0)
            break;
        const std::size_t text = n - 1;
        // have never exceeds capacity, so the subtraction cannot wrap. The loop goes on only while
        // a whole work buffer still fits, so with n within that size this error can come from the
        // first reply only, before anything is copied.
        if (text > capacity - have)
            return static_cast<int>(LINK_ERR_NOT_SUPPORTED);
        // buffer may be null when capacity is 0, and then text is 0 too; the test keeps null away
        // from memcpy.
        if (text > 0)
            std::memcpy(buffer + have, work.data() + 1, text);
        have += text;
        const bool more = work[0] == 0;
        // A reply that adds no text ends the reading too.
        if (!more || text == 0 || have + work.size() > capacity)
            break;
    }
    *total = static_cast<std::uint32_t>(have);
    return static_cast<int>(LINK_OK);
}

} // namespace

extern "C" {

ZENTRAC_API int QMXRunProgramFile(ControllerHandle h, const char* name)
{
    return name_command(h, kRunProgram, name);
}
ZENTRAC_API int QMXPause(ControllerHandle h)
{
    return command(h, kPause);
}
ZENTRAC_API int QMXStop(ControllerHandle h)
{
    return command(h, kStop);
}
ZENTRAC_API int QMXRunTempFile(ControllerHandle h)
{
    return command(h, kRunTemp);
}
ZENTRAC_API int QMXContinueRun(ControllerHandle h)
{
    return command(h, kContinue);
}
ZENTRAC_API int QMXCheckRemainProgramSpace(ControllerHandle h, std::int32_t* space)
{
    return query_int(h, kRemainSpace, space);
}
ZENTRAC_API int QMXCheckProgramStopReason(ControllerHandle h, std::int32_t* reason)
{
    return query_int(h, kStopReason, reason);
}
ZENTRAC_API int QMXGetCurRunningLine(ControllerHandle h, std::int32_t* line)
{
    return query_int(h, kRunningLine, line);
}

// exists is required, value optional. A reply of -1 means no such program: *exists becomes 0 and
// *value stays as it was. Any other number, 0 included, sets *exists to 1 and is handed out as the
// value.
ZENTRAC_API int QMXCheckProgramFile(ControllerHandle h, const char* name, std::int32_t* exists,
                                    std::int32_t* value)
{
    return WithLink(h, [&](Link& link) {
        if (name == nullptr || exists == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        std::array<std::uint8_t, 4> data{};
        std::size_t n = 0;
        int rc = zentrac::SendTextCommand(link, kCheckProgram, name, std::strlen(name), data.data(), data.size(), &n);
        if (rc != LINK_OK)
            return rc;
        std::int32_t v = 0;
        qm::ByteReader r(data.data(), n);
        v = r.i32();
        // i32() has already run, but v may be used only after this test, since a reply of fewer
        // than four bytes fails here.
        if (!r.ok())
            return static_cast<int>(LINK_ERR_NO_TRANSPORT);
        *exists = v == -1 ? 0 : 1;
        if (v != -1 && value != nullptr)
            *value = v;
        return static_cast<int>(LINK_OK);
    });
}

// First, next and current are the same request, 1016, with a different index. No position is kept
// in this code between the calls.
ZENTRAC_API int QMXFindFirstProgramFile(ControllerHandle h, char* name, std::int32_t* value)
{
    return listing(h, zentrac::kListFirst, name, value);
}
ZENTRAC_API int QMXFindNextProgramFile(ControllerHandle h, char* name, std::int32_t* value)
{
    return listing(h, zentrac::kListNext, name, value);
}
ZENTRAC_API int QMXGetCurProgramFile(ControllerHandle h, char* name, std::int32_t* value)
{
    return listing(h, zentrac::kListCurrent, name, value);
}
ZENTRAC_API int QMXRemoveAllProgramFiles(ControllerHandle h)
{
    return command(h, kRemoveAll);
}
ZENTRAC_API int QMXDeleteProgramFile(ControllerHandle h, const char* name)
{
    return name_command(h, kDeleteProgram, name);
}
ZENTRAC_API int QMXSetCurProgramFile(ControllerHandle h, const char* name)
{
    return name_command(h, kSetCurrent, name);
}

// Sends the bit pattern, not a rounded number: 1.0f travels as 0x3F800000.
ZENTRAC_API int QMXSetFileParaFloat(ControllerHandle h, const char* name, std::uint16_t index, float value)
{
    return set_file_para(h, name, index, std::bit_cast<std::uint32_t>(value));
}
ZENTRAC_API int QMXSetFileParaInt(ControllerHandle h, const char* name, std::uint16_t index, std::int32_t value)
{
    return set_file_para(h, name, index, static_cast<std::uint32_t>(value));
}
ZENTRAC_API int QMXGetFileParaInt(ControllerHandle h, const char* name, std::uint16_t index, std::int32_t* value)
{
    // Must come before get_file_para, which takes *value as a reference. Going through WithLink
    // lets a bad handle be dealt with first, as in the other exports.
    if (value == nullptr)
        return WithLink(h, [](Link&) { return static_cast<int>(LINK_ERR_BAD_ARGUMENT); });
    return get_file_para(h, name, index, *value);
}
ZENTRAC_API int QMXGetFileParaFloat(ControllerHandle h, const char* name, std::uint16_t index, float* value)
{
    if (value == nullptr)
        return WithLink(h, [](Link&) { return static_cast<int>(LINK_ERR_BAD_ARGUMENT); });
    // The reply is read as an integer and its bits reinterpreted, the reverse of
    // QMXSetFileParaFloat. The local keeps *value untouched when the read fails.
    std::int32_t bits = 0;
    int rc = get_file_para(h, name, index, bits);
    if (rc == LINK_OK)
        *value = std::bit_cast<float>(bits);
    return rc;
}

// There is no size parameter: buffer must hold kIpCapacity, 20 bytes. The length of the reply is
// not reported.
ZENTRAC_API int QMXGetCurIpAddr(ControllerHandle h, char* buffer)
{
    return WithLink(h, [&](Link& link) {
        if (buffer == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        return zentrac::QueryBytes(link, kIpAddress, buffer, kIpCapacity, nullptr);
    });
}

ZENTRAC_API int QMXReadMessage(ControllerHandle h, char* buffer, std::uint32_t capacity, std::uint32_t* total)
{
    return WithLink(h, [&](Link& link) {
        // A null buffer is allowed with capacity 0, where no text can be copied; total is required
        // in every case.
        if ((buffer == nullptr && capacity != 0) || total == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        *total = 0;
        return read_messages(link, buffer, capacity, total);
    });
}

ZENTRAC_API int QMXCheckProgramSyntax(const char* text, char* message)
{
    return Guarded([&] {
        return static_cast<int>(text == nullptr || message == nullptr ? LINK_ERR_BAD_ARGUMENT : LINK_OK);
    });
}

} // extern "C"
