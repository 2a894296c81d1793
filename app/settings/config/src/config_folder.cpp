#include "config/config_files.h"

#include "platform/config_home.h"
#include "profile/file_bytes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// True when a file can be created and removed in the folder, which is what
// saving the configuration needs (access() would say yes to root on a
// read-only mount).
bool CanCreateFiles(const std::string& folder)
{
    std::string probe = folder + ".qm-write-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    return ::unlink(probe.c_str()) == 0;
}

void SeedMissingFile(const std::string& from, const std::string& to)
{
    std::string bytes;
    if (qm::ReadFileBytes(to, bytes) != qm::ReadStatus::Missing)
        return;
    if (qm::ReadFileBytes(from, bytes) == qm::ReadStatus::Ok)
        qm::WriteFileAtomically(to, bytes);
}

} // namespace

std::string ConfigFolder(const std::string& programFolder)
{
    if (!programFolder.empty() && CanCreateFiles(programFolder))
        return programFolder;
    const std::string user = qm::UserConfigFolder();
    if (!qm::MakePrivateFolder(user))
        return programFolder;
    if (programFolder.empty())
        return user;
    for (const char* name : {kSysConfigFileName, kSoftConfigFileName, kLayerFileName})
        SeedMissingFile(programFolder + name, user + name);
    return user;
}
