// Firmware downloads and the controller's stored files.
#include <cstring>
#include <string>

#include "block_transfer.h"
#include "controller_access.h"
#include "controller_listing.h"
#include "export_guard.h"
#include "firmware_file.h"
#include "message_builders.h"
#include "zentrac/zentrac.h"

using zentrac::WithLink;
using Link = zentrac::ControllerLink;

namespace {

enum Code : std::uint16_t {
    kFirmwareMain = 1400,
    kListFiles = 1408,
    kDeleteFile = 1411,
    kFirmwareFirst = 1420,
};

// Reads, checks and sends a firmware file: size, then the controller's
// hardware id, then the kind, all before any part is sent.
int download_firmware(Link& link, const char* path, int part_count, const std::uint16_t* codes)
{
    // No valid file is longer than its header and two whole transfers.
    constexpr std::size_t kLongestFile = 28 + 2 * zentrac::kMaxTransferBytes;
    // Holds the file's contents for the whole download; the span below only views them, so this
    // string must outlive it.
    std::string bytes;
    int rc = zentrac::ReadLocalFile(path, kLongestFile, LINK_ERR_FIRMWARE_FILE, bytes);
    if (rc != LINK_OK)
        return rc;
    zentrac::FirmwareImage image;
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!zentrac::ParseFirmwareFile(file, part_count, image))
        return LINK_ERR_FIRMWARE_FILE;
    // The controller is asked for its id only after the file has parsed, so a malformed file ends
    // the call without this exchange.
    std::uint16_t hardware = 0;
    rc = zentrac::QueryHardwareId(link, hardware);
    if (rc != LINK_OK)
        return rc;
    if (image.hardware_id != hardware)
        return LINK_ERR_FIRMWARE_HARDWARE;
    // A wrong kind gives the same code as a malformed file; only a hardware mismatch has a code of
    // its own.
    if (image.kind != zentrac::kFirmwareKind)
        return LINK_ERR_FIRMWARE_FILE;
    // Parts go out in file order, and the first failure ends the loop. When the second of two
    // parts fails, the first has already been sent.
    for (int i = 0; i < part_count; ++i) {
        const auto& part = image.parts[static_cast<std::size_t>(i)];
        // codes is indexed without a bounds test, so the caller's array needs at least part_count
        // entries.
        rc = zentrac::DownloadBlocks(link, codes[i], part.data(), part.size(), nullptr);
        if (rc != LINK_OK)
            return rc;
    }
    return LINK_OK;
}

} // namespace

extern "C" {

ZENTRAC_API int QMXDownFirmWare(ControllerHandle h, const char* file)
{
    static constexpr std::uint16_t kCodes[] = {kFirmwareMain};
    return WithLink(h, [&](Link& link) { return download_firmware(link, file, 1, kCodes); });
}

ZENTRAC_API int QMXDownFirmWare2(ControllerHandle h, const char* file)
{
    // Part 0 goes out under 1420 and part 1 under 1400. The order of this array has to match the
    // order of the parts in the file.
    static constexpr std::uint16_t kCodes[] = {kFirmwareFirst, kFirmwareMain};
    return WithLink(h, [&](Link& link) { return download_firmware(link, file, 2, kCodes); });
}

ZENTRAC_API int QMXFindFirstFile(ControllerHandle h, char* name, std::int32_t* value)
{
    // Starts a listing with index 0; QMXFindNextFile carries on with 0xFFFF.
    return WithLink(h, [&](Link& link) {
        return zentrac::QueryListing(link, kListFiles, zentrac::kListFirst, name, value);
    });
}

ZENTRAC_API int QMXFindNextFile(ControllerHandle h, char* name, std::int32_t* value)
{
    // The request carries no position, so which entry comes next is settled on the controller's
    // side and not by anything the caller passes.
    return WithLink(h, [&](Link& link) {
        return zentrac::QueryListing(link, kListFiles, zentrac::kListNext, name, value);
    });
}

ZENTRAC_API int QMXDeleteFile(ControllerHandle h, const char* name)
{
    return WithLink(h, [&](Link& link) {
        if (name == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        // The length leaves out the terminating zero, unlike the text sent by QMXSetMac. An empty
        // name is passed on with length 0.
        return zentrac::SendBytesCommand(link, kDeleteFile, name, std::strlen(name));
    });
}

} // extern "C"
