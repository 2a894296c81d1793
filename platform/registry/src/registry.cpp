/*
 * Stores registry-style values by turning a root and a key path into the name of one INI section.
 * Lookups pass that name to the ProfileFile, while writes go through Store, which creates the
 * folder, sets the value and flushes before it returns. Keys have no record of their own: a subkey
 * is found by comparing section names with the parent's path, so a key can exist merely because
 * something lies below it.
 */
#include "platform/registry.h"

#include "platform/config_home.h"

#include <algorithm>
#include <charconv>

namespace qm {

namespace {

// The sizes must be compared first, since this form of std::equal reads as many characters from b
// as a has. Only A to Z are folded, so the result does not depend on the locale and other bytes
// must match exactly.
bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string_view TrimSeparators(std::string_view key)
{
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return key;
}

// Root "R" with key "\a\b\" gives "R\a\b", and an empty key gives the root alone. Every lookup and
// write builds its section name here, which is what makes spellings with and without outer
// separators meet.
std::string SectionName(std::string_view root, std::string_view key)
{
    std::string section(root);
    key = TrimSeparators(key);
    if (!key.empty()) {
        section += '\\';
        section += key;
    }
    return section;
}

std::string RegistryFile(std::string folder)
{
    if (folder.empty())
        folder = UserConfigFolder();
    // The empty path is passed on as a marker for "no file", which Store turns into a failed
    // write.
    if (folder.empty())
        return {};
    if (folder.back() != '/')
        folder += '/';
    return folder + kRegistryFileName;
}

} // namespace

Registry::Registry(std::string folder) : file_(RegistryFile(std::move(folder))) {}

std::optional<std::string> Registry::GetString(std::string_view root, std::string_view key, std::string_view name)
{
    return file_.Get(SectionName(root, key), name);
}

std::optional<std::uint32_t> Registry::GetDword(std::string_view root, std::string_view key, std::string_view name)
{
    const std::optional<std::string> text = GetString(root, key, name);
    if (!text || text->empty())
        return std::nullopt;
    std::uint32_t value = 0;
    const char* end = text->data() + text->size();
    // For an unsigned type from_chars takes neither a sign nor leading spaces, and it reports
    // 4294967296 as out of range. It stops quietly at the first other character, so "2x" is caught
    // only by comparing ptr with end.
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

// The one path by which values are written. It returns true only if the file already held the
// value or the flush succeeded.
bool Registry::Store(const std::string& section, std::string_view name, std::string_view value)
{
    if (file_.Path().empty())
        return false;
    // An equal value returns before the folder or the file is touched, so the file keeps its bytes
    // and time stamp.
    const std::optional<std::string> old = file_.Get(section, name);
    if (old && *old == value)
        return true;
    // RegistryFile put a '/' before the file name, so rfind finds one, and the + 1 keeps it:
    // "/c/q/registry.ini" gives "/c/q/".
    const std::string folder = file_.Path().substr(0, file_.Path().rfind('/') + 1);
    // The folder comes first so that a failure there leaves no edit in memory. Set refuses names
    // and values that would not read back, and then nothing is flushed.
    if (!MakePrivateFolder(folder) || !file_.Set(section, name, value))
        return false;
    if (file_.Flush())
        return true;
    // Forget the change that could not be written, so the file stays the truth.
    file_ = ProfileFile(file_.Path());
    return false;
}

bool Registry::SetString(std::string_view root, std::string_view key, std::string_view name,
                         std::string_view value)
{
    // A key made only of separators would trim to nothing and land in the root's own section, so
    // it is refused.
    if (TrimSeparators(key).empty() && !key.empty())
        return false;
    return Store(SectionName(root, key), name, value);
}

bool Registry::SetDword(std::string_view root, std::string_view key, std::string_view name, std::uint32_t value)
{
    return SetString(root, key, name, std::to_string(value));
}

std::vector<std::string> Registry::SubkeyNames(std::string_view root, std::string_view key)
{
    // The closing separator keeps "Apps" from matching a section such as "Apps2\x".
    const std::string prefix = SectionName(root, key) + '\\';
    std::vector<std::string> out;
    for (const std::string& section : file_.SectionNames()) {
        if (section.size() <= prefix.size() || !SameText(std::string_view(section).substr(0, prefix.size()), prefix))
            continue;
        std::string_view rest = std::string_view(section).substr(prefix.size());
        // Only the part up to the next separator is a direct subkey: below "Apps", both
        // "Apps\Q\Settings" and "Apps\Q\Recent" give "Q". Without a further separator find returns
        // npos and the whole rest is kept.
        rest = rest.substr(0, rest.find('\\'));
        if (rest.empty())
            continue;
        // Sections that differ only in case count as one subkey, listed in the spelling met first.
        const bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& s) { return SameText(s, rest); });
        if (!seen)
            out.emplace_back(rest);
    }
    return out;
}

std::vector<std::string> Registry::SortedSubkeyNames(std::string_view root, std::string_view key)
{
    std::vector<std::string> names = SubkeyNames(root, key);
    // Takes its text by value, so folding changes a copy and the returned names keep their
    // spelling.
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return text;
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return names;
}

bool Registry::HasKey(std::string_view root, std::string_view key)
{
    const std::string section = SectionName(root, key);
    for (const std::string& name : file_.SectionNames()) {
        if (SameText(name, section))
            return true;
    }
    // An intermediate key such as "Apps" may have no section of its own and exists through its
    // subkeys.
    return !SubkeyNames(root, key).empty();
}

std::vector<std::string> Registry::ValueNames(std::string_view root, std::string_view key)
{
    std::vector<std::string> out;
    for (const std::string& line : file_.SectionLines(SectionName(root, key))) {
        // The lines are raw, so the name is cut at the first '=' and trimmed here: "  v = a=b"
        // gives "v". A line without '=' holds no value and is skipped.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string_view name = std::string_view(line).substr(0, eq);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        if (!name.empty())
            out.emplace_back(name);
    }
    return out;
}

} // namespace qm
