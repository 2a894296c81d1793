// A fresh folder that QUILLMARK_COM_DIR names while the object lives, for
// tests that publish simulated devices as COM<n>.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com_ports.h"

namespace sim {

class ComFolder {
public:
    ComFolder()
    {
        char name[] = "/tmp/qm_com_XXXXXX";
        if (::mkdtemp(name) != nullptr)
            path_ = name;
        ::setenv(qm::kComDirVariable, path_.c_str(), 1);
    }
    ~ComFolder()
    {
        ::unsetenv(qm::kComDirVariable);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ComFolder(const ComFolder&) = delete;
    ComFolder& operator=(const ComFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string com(int n) const { return path_ + "/COM" + std::to_string(n); }

private:
    std::string path_;
};

} // namespace sim
