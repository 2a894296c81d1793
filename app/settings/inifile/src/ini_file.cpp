/*
 * Adapts qm::ProfileFile to callers that pass C strings which may be null. Lookups and changes go
 * to the profile object, which holds the pending changes until a flush. Listing key names is the
 * one task with parsing of its own.
 */
#include "inifile/ini_file.h"

#include <string_view>

namespace {

std::string_view TrimKey(std::string_view s)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // A first character was found, so find_last_not_of cannot miss; " A " gives first 1, last 1
    // and length 1.
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

} // namespace

CIniFile::~CIniFile()
{
    file_.Flush();
}

void CIniFile::SetPathName(const char* path)
{
    // Must come before the assignment, which replaces the object holding the pending changes.
    file_.Flush();
    file_ = qm::ProfileFile(path ? std::string(path) : std::string());
}

std::string CIniFile::GetString(const char* section, const char* key, const char* defaultValue)
{
    const std::string fallback = defaultValue ? defaultValue : "";
    if (!section || !key)
        return fallback;
    return file_.Get(section, key).value_or(fallback);
}

int CIniFile::WriteString(const char* section, const char* key, const char* value)
{
    if (!section || !key)
        return 0;
    return file_.Set(section, key, value ? value : "") ? 1 : 0;
}

void CIniFile::GetKeyNames(const char* section, std::vector<std::string>* names)
{
    if (!names)
        return;
    names->clear();
    if (!section)
        return;
    for (const std::string& line : file_.SectionLines(section)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        const std::string_view key = TrimKey(std::string_view(line).substr(0, eq));
        // A line such as "  = y" gets this far but trims to an empty key.
        if (!key.empty())
            names->emplace_back(key);
    }
}
