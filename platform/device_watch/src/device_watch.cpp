/*
 * Turns inotify events on one folder into a yes-or-no answer. The constructor opens a descriptor
 * and adds a single watch, and DrainEvents empties the queue and folds all events into one flag. A
 * negative fd_ marks an object without a watch, which DrainEvents and the destructor both check
 * first.
 */
#include "platform/device_watch.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr std::uint32_t kEntryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

DeviceWatch::DeviceWatch(const std::string& folder)
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    // IN_ONLYDIR makes a path that is not a folder fail here, so it ends like a missing one.
    if (::inotify_add_watch(fd_, folder.c_str(), kEntryEvents | IN_ONLYDIR) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

DeviceWatch::~DeviceWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool DeviceWatch::DrainEvents()
{
    if (fd_ < 0)
        return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        std::size_t at = 0;
        while (at + sizeof(inotify_event) <= static_cast<std::size_t>(n)) {
            std::uint32_t mask = 0;
            std::uint32_t length = 0;
            // The header's fields, read without casting over the buffer.
            static_assert(offsetof(inotify_event, mask) + sizeof mask <= sizeof(inotify_event));
            std::memcpy(&mask, buffer + at + offsetof(inotify_event, mask), sizeof mask);
            std::memcpy(&length, buffer + at + offsetof(inotify_event, len), sizeof length);
            // After a queue overflow events are lost, so it counts as a change.
            if ((mask & kEntryEvents) != 0 || (mask & IN_Q_OVERFLOW) != 0)
                changed = true;
            // The name after the header varies in size, so len gives the step.
            at += sizeof(inotify_event) + length;
        }
    }
    return changed;
}

} // namespace qm
