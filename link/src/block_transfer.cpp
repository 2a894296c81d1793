/*
 * Moves data to and from a controller in numbered blocks, one request and reply per block. A
 * download announces the name and total size, then sends the blocks in order; an upload asks for
 * the size, then requests block after block until a reply carries the last-block flag. The file
 * variants wrap this with reading a local file before a download or writing one after an upload.
 * Both loops check for an abort request before each block.
 */
#include "block_transfer.h"

#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "command_message.h"
#include "link_seams.h"
#include "message_builders.h"
#include "profile/file_bytes.h"

namespace zentrac {
namespace {

// A block reply has its flag at 10, its byte count at 12 and its data from here; the size reply
// has the total at this same offset.
constexpr std::size_t kUploadDataOffset = 14;

// The name with its zero byte, or a lone zero byte without a name; false
// for a name over 1024 characters.
bool write_name(qm::ByteWriter& w, const char* name)
{
    // Looking one character past the limit is enough: a longer name yields 1025 and is refused
    // before any of it is written.
    const std::size_t n = name == nullptr ? 0 : strnlen(name, kMaxNameChars + 1);
    if (n > kMaxNameChars)
        return false;
    w.bytes(name, n);
    w.u8(0);
    return true;
}

std::size_t name_bytes(const char* name)
{
    // Valid only after write_name has accepted the name, which bounds strlen. The name abc gives
    // 4, no name gives 1.
    return (name == nullptr ? 0 : std::strlen(name)) + 1;
}

int run(ControllerLink& link, CommandMessage& message, ReplyMessage& reply)
{
    if (!message.finish())
        return LINK_ERR_BAD_ARGUMENT;
    return ExecuteCommand(link, message.bytes(), reply);
}

int send_header(ControllerLink& link, std::uint16_t code, std::size_t length, const char* name)
{
    CommandMessage message(code);
    qm::ByteWriter& w = message.payload();
    w.u16(0);
    w.u16(0); // bytes that follow, set below once the name is known
    w.u32(static_cast<std::uint32_t>(length));
    if (!write_name(w, name))
        return LINK_ERR_NAME_TOO_LONG;
    // The count covers the four-byte length and the name with its zero byte: for the name abc, 4 +
    // 4 = 8.
    w.patch(8, 4 + name_bytes(name), 2);
    ReplyMessage reply;
    return run(link, message, reply);
}

int send_block(ControllerLink& link, std::uint16_t code, std::uint16_t number, const std::uint8_t* data,
               std::size_t n)
{
    CommandMessage message(code);
    qm::ByteWriter& w = message.payload();
    w.u16(number);
    w.u16(static_cast<std::uint16_t>(n));
    w.bytes(data, n);
    ReplyMessage reply;
    return run(link, message, reply);
}

int request_block(ControllerLink& link, std::uint16_t code, std::uint16_t number, ReplyMessage& reply)
{
    CommandMessage message(code);
    message.payload().u16(number);
    return run(link, message, reply);
}

// Asks the controller to end the upload; its answer does not matter.
int abort_upload(ControllerLink& link, std::uint16_t code, int result)
{
    ReplyMessage reply;
    // Asking for kLastBlock is what ends the upload. If this request fails too, the caller's
    // result still stands.
    request_block(link, code, kLastBlock, reply);
    return result;
}

float fraction(std::size_t done, std::size_t total)
{
    // Double keeps large byte counts exact until the division. The total must not be 0, which both
    // callers rule out first.
    return static_cast<float>(static_cast<double>(done) / static_cast<double>(total));
}

} // namespace

int DownloadBlocks(ControllerLink& link, std::uint16_t code, const void* data, std::size_t length,
                   const char* name)
{
    TransferScope transfer(link);
    if (data == nullptr || length == 0 || length > kMaxTransferBytes)
        return LINK_ERR_BAD_ARGUMENT;
    int rc = send_header(link, code, length, name);
    if (rc != LINK_OK)
        return rc;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t sent = 0;
    std::uint16_t number = 0;
    while (sent < length) {
        if (link.transfer_aborted())
            return LINK_ERR_CANCELLED;
        link.set_progress(fraction(sent, length));
        ++number;
        const std::size_t remaining = length - sent;
        // Equality counts as last, so no empty block is ever sent: 4000 bytes go as block 1 and
        // kLastBlock, 4500 as blocks 1, 2 and kLastBlock with 500 bytes.
        const bool last = remaining <= kBlockBytes;
        const std::size_t n = last ? remaining : kBlockBytes;
        rc = send_block(link, code, last ? kLastBlock : number, bytes + sent, n);
        if (rc != LINK_OK)
            return rc;
        sent += n;
    }
    return LINK_OK;
}

int ReadLocalFile(const char* path, std::size_t limit, int too_long_code, std::string& out)
{
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return LINK_ERR_BAD_ARGUMENT;
    // Checked before reading so that an oversized file is not loaded; the size is compared again
    // afterwards because the file can grow in between.
    if (static_cast<std::uint64_t>(st.st_size) > limit)
        return too_long_code;
    switch (qm::ReadFileBytes(path, out)) {
    case qm::ReadStatus::Ok:
        return out.size() > limit ? too_long_code : LINK_OK;
    case qm::ReadStatus::Missing:
        return LINK_ERR_BAD_ARGUMENT;
    case qm::ReadStatus::Failed:
        break;
    }
    return LINK_ERR_RESOURCES;
}

int DownloadFile(ControllerLink& link, std::uint16_t code, const char* path, const char* name)
{
    std::string bytes;
    int rc = ReadLocalFile(path, kMaxTransferBytes, LINK_ERR_BAD_ARGUMENT, bytes);
    if (rc != LINK_OK)
        return rc;
    // An empty file is read without error but refused here for its zero length.
    return DownloadBlocks(link, code, bytes.data(), bytes.size(), name);
}

int UploadSize(ControllerLink& link, std::uint16_t code, const char* name, std::uint32_t& size)
{
    CommandMessage message(code);
    qm::ByteWriter& w = message.payload();
    w.u16(0);
    if (!write_name(w, name))
        return LINK_ERR_NAME_TOO_LONG;
    ReplyMessage reply;
    int rc = run(link, message, reply);
    if (rc != LINK_OK)
        return rc;
    std::int32_t total = 0;
    if (!ReplyReader(reply.view()).i32_at(kUploadDataOffset, total))
        return LINK_ERR_NO_TRANSPORT;
    // A negative total becomes a huge one: -1 turns into 4294967295, which UploadToFile refuses as
    // over kMaxTransferBytes.
    size = static_cast<std::uint32_t>(total);
    return LINK_OK;
}

int UploadBlocks(ControllerLink& link, std::uint16_t code, std::uint8_t* buffer, std::size_t capacity,
                 std::size_t declared, std::size_t& received)
{
    TransferScope transfer(link);
    received = 0;
    if (buffer == nullptr || capacity == 0)
        return LINK_ERR_BAD_ARGUMENT;
    std::uint16_t number = seams::upload_block_offset();
    while (received < capacity) {
        if (link.transfer_aborted())
            return abort_upload(link, code, LINK_ERR_CANCELLED);
        link.set_progress(fraction(received, capacity));
        // Block 65534 is the highest that can be fetched; the next number would be the end request
        // that abort_upload sends.
        if (number == kLastBlock - 1)
            return abort_upload(link, code, LINK_ERR_NO_TRANSPORT);
        ++number;
        ReplyMessage reply;
        int rc = request_block(link, code, number, reply);
        if (rc != LINK_OK)
            return rc;
        ReplyReader reader(reply.view());
        std::uint16_t flag = 0;
        std::uint16_t n = 0;
        if (!reader.u16_at(10, flag) || !reader.u16_at(12, n) || kUploadDataOffset + n > reply.size)
            return abort_upload(link, code, LINK_ERR_NO_TRANSPORT);
        const bool last = flag == kLastBlock;
        // Such a block leaves received unchanged, so the loop would keep asking without getting
        // nearer its end.
        if (n == 0 && !last)
            return abort_upload(link, code, LINK_ERR_NO_TRANSPORT);
        const std::uint8_t* data = reply.bytes.data() + kUploadDataOffset;
        // The loop condition keeps received below capacity, so the subtraction cannot wrap. What
        // fits is kept: with capacity 3000 and two blocks of 2000, the second adds 1000 bytes and
        // the result is LINK_ERR_UPLOAD_FULL.
        if (n > capacity - received) {
            std::memcpy(buffer + received, data, capacity - received);
            received = capacity;
            return abort_upload(link, code, LINK_ERR_UPLOAD_FULL);
        }
        std::memcpy(buffer + received, data, n);
        received += n;
        if (last)
            return received == declared ? LINK_OK : LINK_ERR_NO_TRANSPORT;
    }
    // The buffer is full and no last block came: the rest would not fit.
    if (received < declared)
        return abort_upload(link, code, LINK_ERR_UPLOAD_FULL);
    // A full buffer that reaches the declared size is accepted without the last flag. UploadToFile
    // can end this way, as its capacity equals the declared size.
    return LINK_OK;
}

int UploadToFile(ControllerLink& link, std::uint16_t code, const char* path, const char* name)
{
    if (path == nullptr || *path == '\0')
        return LINK_ERR_BAD_ARGUMENT;
    std::uint32_t size = 0;
    int rc = UploadSize(link, code, name, size);
    if (rc != LINK_OK)
        return rc;
    if (size > kMaxTransferBytes)
        return LINK_ERR_RESOURCES;
    std::vector<std::uint8_t> data(size);
    // UploadBlocks refuses a capacity of 0, so an empty upload skips it and still writes an empty
    // file.
    if (size > 0) {
        std::size_t received = 0;
        rc = UploadBlocks(link, code, data.data(), data.size(), size, received);
        if (rc != LINK_OK)
            return rc;
    }
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    return qm::WriteFileAtomically(path, text) ? LINK_OK : LINK_ERR_BAD_ARGUMENT;
}

int UploadToMemory(ControllerLink& link, std::uint16_t code, void* buffer, std::size_t capacity,
                   const char* name, std::uint32_t* size)
{
    if (size == nullptr || buffer == nullptr || capacity == 0)
        return LINK_ERR_BAD_ARGUMENT;
    std::uint32_t declared = 0;
    int rc = UploadSize(link, code, name, declared);
    if (rc != LINK_OK)
        return rc;
    // Reported through size even when UploadBlocks fails: capacity 100 against 250 declared bytes
    // ends with 100 and LINK_ERR_UPLOAD_FULL.
    std::size_t received = 0;
    if (declared > 0)
        rc = UploadBlocks(link, code, static_cast<std::uint8_t*>(buffer), capacity, declared, received);
    *size = static_cast<std::uint32_t>(received);
    return rc;
}

} // namespace zentrac
