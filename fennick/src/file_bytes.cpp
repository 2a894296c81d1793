/*
 * Reads through qm::ReadFileBytes and turns every status but Ok, or a null path, into false.
 */
#include "file_bytes.h"

#include "profile/file_bytes.h"

namespace fennick {

bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& out, std::size_t limit)
{
    out.clear();
    return path != nullptr && qm::ReadFileBytes(path, out, limit) == qm::ReadStatus::Ok;
}

} // namespace fennick
