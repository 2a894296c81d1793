/*
 * Checks a name byte by byte and joins it to the folder, writing to path only after both have
 * passed.
 */
#include "platform/plain_file_name.h"

namespace qm {

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (char c : name) {
        // Unsigned, so UTF-8 bytes from 0x80 up are not taken for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool LocalPathForControllerFile(const std::string& folder, std::string_view name, std::string& path)
{
    if (folder.empty() || !IsPlainFileName(name))
        return false;
    path = folder;
    if (path.back() != '/')
        path += '/';
    path.append(name);
    return true;
}

} // namespace qm
