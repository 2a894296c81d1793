/*
 * Reads a whole settings file into memory and replaces one on disk in a single step. A save fills
 * a temporary file beside the target, flushes it and renames it over the target, so the old
 * content stays until the new is complete. Failure is reported as false.
 */
#include "brevan/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qm::brevan {

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool ReadSettingsFile(const std::string& path, std::string& bytes)
{
    // Opening for writing too makes a read-only file fail here, before it is edited.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    std::string all;
    std::vector<char> chunk(65536);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        all.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (ok)
        bytes = std::move(all);
    return ok;
}

bool SaveSettingsFile(const std::string& path, const std::string& bytes)
{
    // The temporary shares the target's folder because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    struct stat old {};
    // mkstemp creates the file with mode 0600, so the old file's mode is carried over.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace qm::brevan
