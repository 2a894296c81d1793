/*
 * Serves bytes to the decoders from memory or a stdio file behind one interface. Both sources keep
 * their own position, which tell reports and which moves only by what was really read or by a
 * successful seek. Seeking to the very end is allowed, and reading there yields 0 bytes.
 */
#include "source_p.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qm::image {

std::size_t MemorySource::read(void* out, std::size_t n) noexcept
{
    // seek never lets pos_ pass the size, so the subtraction cannot wrap.
    const std::size_t count = std::min(n, bytes_.size() - pos_);
    if (count > 0)
        std::memcpy(out, bytes_.data() + pos_, count);
    pos_ += count;
    return count;
}

bool MemorySource::seek(std::uint64_t offset) noexcept
{
    if (offset > bytes_.size())
        return false;
    pos_ = static_cast<std::size_t>(offset);
    return true;
}

FileSource::FileSource(const std::filesystem::path& path)
{
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr)
        return;
    // A file that cannot be measured, such as a pipe, is closed and then counts as not open.
    if (fseeko(file_, 0, SEEK_END) != 0 || ftello(file_) < 0) {
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    size_ = static_cast<std::uint64_t>(ftello(file_));
    if (fseeko(file_, 0, SEEK_SET) != 0) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

FileSource::~FileSource()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

std::size_t FileSource::read(void* out, std::size_t n) noexcept
{
    if (file_ == nullptr || n == 0)
        return 0;
    const std::size_t count = std::fread(out, 1, n, file_);
    pos_ += count;
    return count;
}

bool FileSource::seek(std::uint64_t offset) noexcept
{
    if (file_ == nullptr || offset > size_ ||
        offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    pos_ = offset;
    return true;
}

} // namespace qm::image
