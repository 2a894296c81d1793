// Block transfers: a download sends a header with the name and total size,
// then data blocks of at most 2000 bytes; an upload asks for the size, then
// fetches the data block by block. Every block is one exchange whose status
// must be 0. The link's progress shows the fraction done while blocks move
// and is 0 again on every way out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controller_link.h"

namespace zentrac {

inline constexpr std::size_t kBlockBytes = 2000;
inline constexpr std::size_t kMaxNameChars = 1024;
inline constexpr std::uint16_t kLastBlock = 0xFFFF;
// The longest transfer whose block numbers stay below 0xFFFF: 65 534 full
// blocks and a last one.
inline constexpr std::size_t kMaxTransferBytes = 65534u * kBlockBytes + kBlockBytes;

// Sets the link's progress to 0 when it goes out of scope.
class ProgressReset {
public:
    explicit ProgressReset(ControllerLink& link) : link_(link) { link_.set_progress(0.0f); }
    ~ProgressReset() { link_.set_progress(0.0f); }
    ProgressReset(const ProgressReset&) = delete;
    ProgressReset& operator=(const ProgressReset&) = delete;

private:
    ControllerLink& link_;
};

// One block transfer: progress as above, and the link's transfer marked
// running so that an abort request can stop it between blocks.
class TransferScope {
public:
    explicit TransferScope(ControllerLink& link) : link_(link), progress_(link) { link_.begin_transfer(); }
    ~TransferScope() { link_.end_transfer(); }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    ControllerLink& link_;
    ProgressReset progress_;
};

// Header and blocks. Null data or zero length give 2, as does a length over
// kMaxTransferBytes (nothing sent); a name over 1024 characters gives 13. A
// null name sends none. An abort request ends it with 21 before the next
// block: no block marked last is sent then.
int DownloadBlocks(ControllerLink& link, std::uint16_t code, const void* data, std::size_t length,
                   const char* name);
// Reads a regular local file whole: 0; 2 when it cannot be opened or is
// not a regular file; too_long_code when it holds more than limit bytes; 6
// when it cannot be read completely.
int ReadLocalFile(const char* path, std::size_t limit, int too_long_code, std::string& out);

// Reads a local file whole, then DownloadBlocks: 2 when it cannot be opened,
// is not a regular file or is too long; 6 when it cannot be read completely.
int DownloadFile(ControllerLink& link, std::uint16_t code, const char* path, const char* name);

// The size request; the total the controller declares.
int UploadSize(ControllerLink& link, std::uint16_t code, const char* name, std::uint32_t& size);

// Fetches blocks into buffer[0, capacity) until the last-block flag. The
// controller declared `declared` bytes; received gets the bytes copied.
// 18 (with the abort request) when the data would not fit; 1 (with the
// abort request) for a block length beyond the reply, an empty non-last
// block, a block counter about to wrap, or a last block that leaves the
// data short of or beyond the declared size; 21 (with the abort request)
// after an abort request.
int UploadBlocks(ControllerLink& link, std::uint16_t code, std::uint8_t* buffer, std::size_t capacity,
                 std::size_t declared, std::size_t& received);

// Size request and blocks into a buffer of the declared size, then the
// bytes written to a temporary file beside path and renamed over it: a
// failed upload leaves no file and an existing one untouched. A declared
// size over kMaxTransferBytes gives 6 before anything is allocated.
int UploadToFile(ControllerLink& link, std::uint16_t code, const char* path, const char* name);
// Size request and blocks into the caller's buffer; once the size is known,
// size gets the bytes the buffer holds. Progress is measured against the
// capacity. An empty upload fetches no block.
int UploadToMemory(ControllerLink& link, std::uint16_t code, void* buffer, std::size_t capacity,
                   const char* name, std::uint32_t* size);

} // namespace zentrac
