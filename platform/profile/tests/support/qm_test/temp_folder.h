// A fresh folder under the system temporary folder, removed at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace qm::test {

// Owns the folder it creates. Copying is deleted because the first copy destroyed would remove the
// folder the other still uses.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Only joins the path; nothing is created.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::string& path)
{
    // Binary mode keeps "\r\n" intact for byte-exact comparisons.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace qm::test
