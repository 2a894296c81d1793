// Transfer exports: each is one block transfer with a fixed command code.
#include "block_transfer.h"
#include "export_guard.h"
#include "zentrac/zentrac.h"

using zentrac::WithLink;
using Link = zentrac::ControllerLink;

namespace {

// The 16-bit underlying type matches the code parameter of the helpers below, so a constant passes
// without a cast. Don't derive one direction from the other: settings download with 1020 and
// upload with 1021, but passwords upload with 1160 and download with 1161, and the program codes
// lie four apart (1001 and 1005).
enum Code : std::uint16_t {
    kProgram = 1001,
    kTempProgram = 1002,
    kRamProgram = 1004,
    kUpProgram = 1005,
    kDownSetting = 1020,
    kUpSetting = 1021,
    kDownFactory = 1030,
    kUpFactory = 1031,
    kDownDefault = 1042,
    kUpDefault = 1043,
    kUpPassword = 1160,
    kDownPassword = 1161,
    kDownFile = 1409,
    kUpFile = 1410,
};

// Runs one file download on the link behind h. A null name means that the export has no name to
// give. The lambda captures the parameters by reference, so it may only run while this call is
// still active.
int down_file(ControllerHandle h, std::uint16_t code, const char* file, const char* name)
{
    return WithLink(h, [&](Link& link) { return zentrac::DownloadFile(link, code, file, name); });
}

// Memory counterpart of down_file: the same codes apply, but the bytes come from the caller's
// buffer, which must stay readable for length bytes until the call returns. Neither data nor
// length is examined here, so DownloadBlocks decides what a null pointer or a zero length gives.
int down_mem(ControllerHandle h, std::uint16_t code, const void* data, std::uint32_t length, const char* name)
{
    return WithLink(h, [&](Link& link) { return zentrac::DownloadBlocks(link, code, data, length, name); });
}

// Upload counterpart of down_file. Here file is the destination on this side, while name, where
// there is one, goes along with the request.
int up_file(ControllerHandle h, std::uint16_t code, const char* file, const char* name)
{
    return WithLink(h, [&](Link& link) { return zentrac::UploadToFile(link, code, file, name); });
}

// Hands capacity and size on unchecked, so the limits are applied in UploadToMemory.
// QMXUpProgramToMem doesn't use this helper; it makes the size query and the block upload itself.
int up_mem(ControllerHandle h, std::uint16_t code, void* buffer, std::uint32_t capacity, const char* name,
           std::uint32_t* size)
{
    return WithLink(h, [&](Link& link) {
        return zentrac::UploadToMemory(link, code, buffer, capacity, name, size);
    });
}

} // namespace

extern "C" {

ZENTRAC_API int QMXDownProgram(ControllerHandle h, const char* file, const char* name)
{
    return down_file(h, kProgram, file, name);
}
ZENTRAC_API int QMXDownMemProgram(ControllerHandle h, const void* data, std::uint32_t length, const char* name)
{
    return down_mem(h, kProgram, data, length, name);
}
// This target takes no name, so null is passed on; only the code 1002 sets it apart from
// QMXDownProgram.
ZENTRAC_API int QMXDownProgramToTemp(ControllerHandle h, const char* file)
{
    return down_file(h, kTempProgram, file, nullptr);
}
ZENTRAC_API int QMXDownMemProgramToTemp(ControllerHandle h, const void* data, std::uint32_t length)
{
    return down_mem(h, kTempProgram, data, length, nullptr);
}
// Behaves exactly like QMXDownProgram: same code 1001, same arguments. Nothing in the call marks
// the content as binary, so a change to one of the two exports must be weighed for the other.
ZENTRAC_API int QMXDownBinProgram(ControllerHandle h, const char* file, const char* name)
{
    return down_file(h, kProgram, file, name);
}
// Same call as QMXDownMemProgram, just as the file forms match each other.
ZENTRAC_API int QMXDownMemBinProgram(ControllerHandle h, const void* data, std::uint32_t length,
                                     const char* name)
{
    return down_mem(h, kProgram, data, length, name);
}
// Same call as QMXDownProgramToTemp, with code 1002 and no name.
ZENTRAC_API int QMXDownBinProgramToTemp(ControllerHandle h, const char* file)
{
    return down_file(h, kTempProgram, file, nullptr);
}
ZENTRAC_API int QMXDownMemBinProgramToTemp(ControllerHandle h, const void* data, std::uint32_t length)
{
    return down_mem(h, kTempProgram, data, length, nullptr);
}
// No separate start command is sent after the download; the single transfer with code 1004 is all
// that this export asks for.
ZENTRAC_API int QMXDownProgramToRamAndRun(ControllerHandle h, const char* file)
{
    return down_file(h, kRamProgram, file, nullptr);
}
ZENTRAC_API int QMXDownMemProgramToRamAndRun(ControllerHandle h, const void* data, std::uint32_t length)
{
    return down_mem(h, kRamProgram, data, length, nullptr);
}
ZENTRAC_API int QMXUpProgram(ControllerHandle h, const char* file, const char* name)
{
    return up_file(h, kUpProgram, file, name);
}

// Works in two steps: it asks for the declared size, then fetches exactly that many bytes. The
// buffer is touched only once the size is known to fit.
ZENTRAC_API int QMXUpProgramToMem(ControllerHandle h, void* buffer, std::uint32_t capacity, const char* name,
                                  std::uint32_t* size)
{
    return WithLink(h, [&](Link& link) {
        // Checked before the size query, so a bad pointer costs no exchange with the controller.
        if (buffer == nullptr || size == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        std::uint32_t declared = 0;
        int rc = zentrac::UploadSize(link, kUpProgram, name, declared);
        if (rc != LINK_OK)
            return rc;
        // A program larger than the buffer is refused whole rather than cut short. With 5000 bytes
        // declared and a capacity of 4096, the call ends here with LINK_ERR_NOT_SUPPORTED, and
        // neither buffer nor *size is written.
        if (declared > capacity)
            return static_cast<int>(LINK_ERR_NOT_SUPPORTED);
        // UploadBlocks reports its count as a size_t, hence the local variable and the later
        // narrowing to the caller's 32-bit size.
        std::size_t received = 0;
        // An empty program needs no block transfer: rc is still LINK_OK from the size query and
        // received stays 0, so the caller gets success with a size of 0.
        if (declared > 0)
            rc = zentrac::UploadBlocks(link, kUpProgram, static_cast<std::uint8_t*>(buffer), declared, declared,
                                       received);
        *size = static_cast<std::uint32_t>(received);
        // By now *size has been written even if UploadBlocks failed, so a caller must look at the
        // return code before relying on the size.
        return rc;
    });
}

// Settings have a fixed place and no name, so this export and its setting, factory, default and
// password relatives below pass null for it.
ZENTRAC_API int QMXDownSetting(ControllerHandle h, const char* file)
{
    return down_file(h, kDownSetting, file, nullptr);
}
ZENTRAC_API int QMXDownMemSetting(ControllerHandle h, const void* data, std::uint32_t length)
{
    return down_mem(h, kDownSetting, data, length, nullptr);
}
ZENTRAC_API int QMXUpSetting(ControllerHandle h, const char* file)
{
    return up_file(h, kUpSetting, file, nullptr);
}
ZENTRAC_API int QMXUpSettingToMem(ControllerHandle h, void* buffer, std::uint32_t capacity, std::uint32_t* size)
{
    return up_mem(h, kUpSetting, buffer, capacity, nullptr, size);
}
ZENTRAC_API int QMXDownFactorySetting(ControllerHandle h, const char* file)
{
    return down_file(h, kDownFactory, file, nullptr);
}
ZENTRAC_API int QMXDownMemFactorySetting(ControllerHandle h, const void* data, std::uint32_t length)
{
    return down_mem(h, kDownFactory, data, length, nullptr);
}
ZENTRAC_API int QMXUpFactorySetting(ControllerHandle h, const char* file)
{
    return up_file(h, kUpFactory, file, nullptr);
}
ZENTRAC_API int QMXUpFactorySettingToMem(ControllerHandle h, void* buffer, std::uint32_t capacity,
                                         std::uint32_t* size)
{
    return up_mem(h, kUpFactory, buffer, capacity, nullptr, size);
}
ZENTRAC_API int QMXDownDefaultSetting(ControllerHandle h, const char* file)
{
    return down_file(h, kDownDefault, file, nullptr);
}
ZENTRAC_API int QMXDownMemDefaultSetting(ControllerHandle h, const void* data, std::uint32_t length)
{
    return down_mem(h, kDownDefault, data, length, nullptr);
}
ZENTRAC_API int QMXUpDefaultSetting(ControllerHandle h, const char* file)
{
    return up_file(h, kUpDefault, file, nullptr);
}
ZENTRAC_API int QMXUpDefaultSettingToMem(ControllerHandle h, void* buffer, std::uint32_t capacity,
                                         std::uint32_t* size)
{
    return up_mem(h, kUpDefault, buffer, capacity, nullptr, size);
}

// The password pair runs the other way round from the settings: the upload has the lower code,
// 1160.
ZENTRAC_API int QMXUpPasswordFile(ControllerHandle h, const char* file)
{
    return up_file(h, kUpPassword, file, nullptr);
}
ZENTRAC_API int QMXUpPasswordFileToMem(ControllerHandle h, void* buffer, std::uint32_t capacity,
                                       std::uint32_t* size)
{
    return up_mem(h, kUpPassword, buffer, capacity, nullptr, size);
}
ZENTRAC_API int QMXDownPasswordFile(ControllerHandle h, const char* file)
{
    return down_file(h, kDownPassword, file, nullptr);
}
ZENTRAC_API int QMXDownMemPasswordFile(ControllerHandle h, const void* data, std::uint32_t length)
{
    return down_mem(h, kDownPassword, data, length, nullptr);
}

// Unlike the settings transfers, the general file transfers carry the caller's name, as one code
// serves many files.
ZENTRAC_API int QMXDownFile(ControllerHandle h, const char* file, const char* name)
{
    return down_file(h, kDownFile, file, name);
}
ZENTRAC_API int QMXDownMemFile(ControllerHandle h, const void* data, std::uint32_t length, const char* name)
{
    return down_mem(h, kDownFile, data, length, name);
}
ZENTRAC_API int QMXUpFile(ControllerHandle h, const char* file, const char* name)
{
    return up_file(h, kUpFile, file, name);
}
ZENTRAC_API int QMXUpFileToMem(ControllerHandle h, void* buffer, std::uint32_t capacity, const char* name,
                               std::uint32_t* size)
{
    return up_mem(h, kUpFile, buffer, capacity, name, size);
}

} // extern "C"
