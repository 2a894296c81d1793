/*
 * Cuts the filter text at each '|' and takes the parts two at a time, a description and its
 * patterns, each pair giving one name filter. The pieces are views into the caller's string,
 * copied only when a filter's text is put together.
 */
#include "preview/file_filter.h"

#include <string_view>

namespace qm {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        // After a closing separator start equals the size, so one more round adds an empty part:
        // "a|" gives "a" and "".
        start = end + 1;
    }
    return parts;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<std::string> ConvertFileFilter(const std::string& filter)
{
    std::vector<std::string> filters;
    const std::vector<std::string_view> parts = Split(filter, '|');
    // "A|*.a||" splits into "A", "*.a", "" and "", so the second pair ends the loop. A last part
    // without a partner is ignored, which also covers empty text.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string_view description = Trim(parts[i]);
        if (description.empty() && parts[i + 1].empty())
            break; // the closing "||"
        std::string patterns;
        for (std::string_view pattern : Split(parts[i + 1], ';')) {
            pattern = Trim(pattern);
            if (pattern.empty())
                continue;
            if (!patterns.empty())
                patterns += ' ';
            patterns += pattern;
        }
        filters.push_back(std::string(description) + " (" + patterns + ")");
    }
    return filters;
}

} // namespace qm
