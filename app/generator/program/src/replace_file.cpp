/*
 * Replaces a file by writing a temporary one beside it, syncing and closing it, and then renaming
 * it over the target. Each step runs only if the earlier ones succeeded, except the close, which
 * always runs.
 */
#include "program/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal may interrupt the write before any byte is taken, so it is simply tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the data; the loop goes on with the rest.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// The new file keeps the mode of the file it replaces; a new name gets 0644.
void SetMode(int fd, const std::string& target)
{
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
}

} // namespace

ReplaceFileStatus ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // Sharing the target's directory keeps the rename within one file system.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return ReplaceFileStatus::CannotCreate;
    SetMode(fd, path);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // The close stands left of && so that the descriptor is released even after a failed write.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(name.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
        return ReplaceFileStatus::WriteFailed;
    }
    return ReplaceFileStatus::Ok;
}
