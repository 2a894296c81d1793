// The registry: named values under a root and a key path, kept in one INI
// file (registry.ini) with a section per root and key path, such as
//   [HKEY_LOCAL_MACHINE\software\Brantor\kpx]
//   apppath=/opt/quillmark/Quillmark
//   language=2
// Names match without regard to ASCII case. Key paths use '\' between their
// parts; leading and trailing '\' are ignored. Every change is written at
// once, in one atomic replacement of the file, and a file that exists but
// cannot be read is never overwritten.
#pragma once

#include "profile/profile_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

inline constexpr const char* kMachineRoot = "HKEY_LOCAL_MACHINE";
inline constexpr const char* kUserRoot = "HKEY_CURRENT_USER";
inline constexpr const char* kRegistryFileName = "registry.ini";

class Registry {
public:
    // The registry file in this folder (with or without a trailing '/');
    // an empty folder means the user's configuration folder.
    explicit Registry(std::string folder = {});

    const std::string& FilePath() const { return file_.Path(); }

    std::optional<std::string> GetString(std::string_view root, std::string_view key, std::string_view name);
    // A value that is not a decimal number from 0 to 4294967295 reads as none.
    std::optional<std::uint32_t> GetDword(std::string_view root, std::string_view key, std::string_view name);

    // False when the value could not be stored: a name or key path that is
    // empty or holds a line break, '=' or ']', a value with a line break,
    // or a file that could not be written (then nothing changed on disk).
    bool SetString(std::string_view root, std::string_view key, std::string_view name, std::string_view value);
    bool SetDword(std::string_view root, std::string_view key, std::string_view name, std::uint32_t value);

    // The names of the key's direct subkeys, in file order, each once.
    std::vector<std::string> SubkeyNames(std::string_view root, std::string_view key);
    // The same names in ASCII-case-insensitive order, as a walk of the subkeys by index gives them.
    std::vector<std::string> SortedSubkeyNames(std::string_view root, std::string_view key);
    // True when the key has a value section or a subkey.
    bool HasKey(std::string_view root, std::string_view key);
    // The names of the key's values, in file order.
    std::vector<std::string> ValueNames(std::string_view root, std::string_view key);

private:
    bool Store(const std::string& section, std::string_view name, std::string_view value);

    ProfileFile file_;
};

} // namespace qm
