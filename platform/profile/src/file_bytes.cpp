/*
 * Reads whole files up to a size limit and replaces files through a temporary file that is renamed
 * over the target. A read opens the path, checks the type and size on the open descriptor and then
 * copies the bytes in chunks. A save clears leftovers of dead processes, then creates, writes,
 * syncs and closes its temporary file, renames it and syncs the folder. The sync has to come
 * before the rename, or a crash could leave the target's name on incomplete data.
 */
#include "profile/file_bytes.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace qm {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Gives up fd_ before closing, so that the destructor does not close the same number again
    // after another thread may have been given it. The result counts because some file systems
    // report a write error as late as close.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        // write may take fewer bytes than offered; the rest goes out in the next round.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// "d/a.ini" gives "d", "/a.ini" gives "/" and a bare "a.ini" gives ".".
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Creates a new temporary file beside path; the umask applies to its mode.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath)
{
    // Shared by all threads, so two saves of one path in this process get different names.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + '.' + std::to_string(::getpid()) + '.' + std::to_string(counter++) + ".tmp";
        // O_EXCL makes open fail on a name already in use instead of writing into that file. That
        // failure alone leads to another attempt with the next number.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a name "<file>.<pid>.<n>.tmp" that CreateTemporaryBeside
// gives, or 0 when the name is not of that form.
pid_t TemporaryOwner(std::string_view name, std::string_view file)
{
    constexpr std::string_view kSuffix = ".tmp";
    // The length test comes first: it makes name[file.size()] a valid index and leaves at least
    // one character between the dot and the suffix.
    if (file.empty() || name.size() <= file.size() + 1 + kSuffix.size() || !name.starts_with(file) ||
        name[file.size()] != '.' || !name.ends_with(kSuffix))
        return 0;
    // For "a.ini.12.3.tmp" and file "a.ini" this is 14 - 5 - 1 - 4 = 4 characters, "12.3", which
    // gives process 12.
    const std::string_view middle = name.substr(file.size() + 1, name.size() - file.size() - 1 - kSuffix.size());
    const std::size_t dot = middle.find('.');
    if (dot == std::string_view::npos || !AllDigits(middle.substr(dot + 1)))
        return 0;
    const std::string_view digits = middle.substr(0, dot);
    // Ten digits hold INT_MAX and keep stoull from throwing; the range check below rejects the
    // larger ten-digit numbers.
    if (!AllDigits(digits) || digits.size() > 10)
        return 0;
    const unsigned long long pid = std::stoull(std::string(digits));
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files of earlier saves of path whose process is
// gone (a save that was killed before its rename).
void RemoveStaleTemporaries(const std::string& path, const std::string& folder)
{
    const std::string file = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name, file);
        // Signal 0 sends nothing and just tests for the process. EPERM means that it exists under
        // another user, so ESRCH alone marks the file as stale. Files of this process are kept
        // because another thread may be saving.
        if (owner > 0 && owner != self && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// The rename is a change to the folder, so the folder needs its own sync to make it last through a
// crash. Errors are ignored, as the target has already been replaced by then.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

template <typename Bytes>
ReadStatus ReadBounded(const std::string& path, Bytes& out, std::size_t limit)
{
    out.clear();
    if (path.empty())
        return ReadStatus::Missing;
    // Opening a FIFO or a device without O_NONBLOCK may wait for a peer:
    // the type is checked on a descriptor that never blocks (nor makes a
    // terminal the controlling one).
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) > limit)
        return ReadStatus::Failed;
    // O_NONBLOCK was needed for the open alone; the reads below run in normal blocking mode.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return ReadStatus::Failed;
    // The size is just a hint for the allocation. The file may change meanwhile, so the loop reads
    // until read returns 0.
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::vector<typename Bytes::value_type> chunk(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A file that grew past the limit while being read fails like a larger one.
        if (n < 0 || static_cast<std::size_t>(n) > limit - out.size()) {
            out.clear();
            return ReadStatus::Failed;
        }
        if (n == 0)
            break;
        // The check above keeps out.size() within limit, so limit - out.size() cannot wrap. With
        // limit 5 and 3 bytes held, 2 more are taken and 3 more fail.
        out.insert(out.end(), chunk.begin(), chunk.begin() + n);
    }
    return ReadStatus::Ok;
}

} // namespace

ReadStatus ReadFileBytes(const std::string& path, std::string& out, std::size_t limit)
{
    return ReadBounded(path, out, limit);
}

ReadStatus ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::size_t limit)
{
    return ReadBounded(path, out, limit);
}

bool WriteFileAtomically(const std::string& path, std::string_view data)
{
    if (path.empty())
        return false;
    const std::string folder = FolderOf(path);
    RemoveStaleTemporaries(path, folder);
    std::string tempPath;
    FileDescriptor fd(CreateTemporaryBeside(path, tempPath));
    if (fd.get() < 0)
        return false;

    struct stat old {};
    const bool keepMode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // The mode is set explicitly because the umask has cut the one given at creation. The chain
    // stops at the first failure, and the descriptor is closed in either case before the rename or
    // the unlink.
    const bool written = (!keepMode || ::fchmod(fd.get(), old.st_mode & 07777) == 0) &&
                         WriteAll(fd.get(), data) && ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    if (!written || !closed || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

} // namespace qm
