// A locale with a decimal comma for tests of locale-free number text. The
// test target defines QM_LOCALE_DIR, the build folder a made locale goes to.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace qm::test {

// A locale with a decimal comma: an installed one, or one built with
// localedef into the build's locale folder by the first test process that
// needs it (into a folder of its own, then renamed, so parallel tests never
// see half of it) and kept for every later run.
class MadeLocale {
public:
    MadeLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (works(name)) {
                name_ = name;
                return;
            }
        const std::filesystem::path root = QM_LOCALE_DIR;
        const std::filesystem::path locale = root / "de_DE.UTF-8";
        std::error_code ec;
        if (!std::filesystem::exists(locale / "LC_NUMERIC", ec)) {
            const std::filesystem::path building = root / ("building." + std::to_string(::getpid()));
            std::filesystem::create_directories(building, ec);
            const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (building / "de_DE.UTF-8").string() +
                                    "' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) != -1)
                std::filesystem::rename(building / "de_DE.UTF-8", locale, ec); // fails when another process was first
            std::filesystem::remove_all(building, ec);
        }
        ::setenv("LOCPATH", root.c_str(), 1);
        if (works("de_DE.UTF-8"))
            name_ = "de_DE.UTF-8";
    }
    const std::string& name() const { return name_; }

private:
    static bool works(const char* name)
    {
        const bool ok = std::setlocale(LC_NUMERIC, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
        std::setlocale(LC_NUMERIC, "C");
        return ok;
    }

    std::string name_;
};

// Switches LC_NUMERIC to the comma locale for one scope.
class CommaLocale {
public:
    CommaLocale()
    {
        static const MadeLocale made;
        active_ = !made.name().empty() && std::setlocale(LC_NUMERIC, made.name().c_str()) != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    bool active() const { return active_; }

private:
    bool active_ = false;
};

} // namespace qm::test
