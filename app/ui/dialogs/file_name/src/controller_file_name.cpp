/*
 * Checks names for the controller and derives one from a local path. The derived name is shortened
 * but not checked: it can be empty or still hold a refused character.
 */
#include "file_name/controller_file_name.h"

namespace qm::ui {

bool IsControllerFileName(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > kControllerNameBytes)
        return false;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned value matters: with a signed char, UTF-8 bytes from 0x80 up would be
        // negative and count as control characters.
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

namespace {

bool EndsWithLas(std::string_view name)
{
    if (name.size() < 4)
        return false;
    std::string end(name.substr(name.size() - 4));
    for (char& c : end)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return end == ".las";
}

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string ControllerNameForFile(std::string_view path)
{
    // Only '/' separates folders; a backslash stays in the name.
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (EndsWithLas(name))
        name.remove_suffix(4);
    std::string result(name);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (result.size() > kControllerNameBytes) {
        std::size_t cut = kControllerNameBytes;
        // If byte 8 continues a character, the cut moves back to that character's start: three
        // 3-byte characters are cut to 6 bytes.
        while (cut > 0 && IsContinuation(result[cut]))
            --cut;
        result.resize(cut);
    }
    return result;
}

} // namespace qm::ui
