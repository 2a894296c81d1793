// Start-up and exit cost of the settings files: the three configuration files
// and one language file.
#include "config/config_files.h"
#include "language/language_table.h"
#include "settings/settings_globals.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Scratch folder for one benchmark: the constructor makes a uniquely named one and the destructor
// deletes it with everything in it. Copying is off because two owners would delete the same
// folder.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in the buffer it is given, so the pattern has to be a
        // writable string.
        path_ = ::mkdtemp(pattern.data());
        path_ += '/';
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string File(const char* name) const { return path_ + name; }

private:
    std::string path_;
};

void SaveAll(const Folder& folder)
{
    SaveSystemConfig(folder.File(kSysConfigFileName));
    SaveSoftConfig(folder.File(kSoftConfigFileName));
    SaveLayerFile(folder.File(kLayerFileName));
}

void BM_StartUpLoad(benchmark::State& state)
{
    Folder folder;
    ResetAllSettingsToDefaults();
    // Counts above zero bring the numbered rows into the files: up to 15 rows of 3 keys and twice
    // 10 rows of 10, or 245 keys on top of the fixed ones.
    g_SysConfig.LaserVectorCut.CLSCount = 15;
    g_SysConfig.LaserEngrave.EPICount = 10;
    g_SysConfig.LaserGradeEngrave.EPICount = 10;
    SaveAll(folder);
    const std::string language = std::string(QM_LANGUAGE_DIR) + "/lang_chinese.ini";
    CLanguageTable table;
    for (auto _ : state) {
        LoadSystemConfig(folder.File(kSysConfigFileName));
        LoadSoftConfig(folder.File(kSoftConfigFileName));
        LoadLayerFile(folder.File(kLayerFileName));
        table.LoadFile(language);
    }
    // The benchmark works on the global records, so they go back to defaults for whatever runs
    // next in this process.
    ResetAllSettingsToDefaults();
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMillisecond);

void BM_SaveAll(benchmark::State& state)
{
    Folder folder;
    ResetAllSettingsToDefaults();
    g_SysConfig.LaserVectorCut.CLSCount = 15;
    g_SysConfig.LaserEngrave.EPICount = 10;
    g_SysConfig.LaserGradeEngrave.EPICount = 10;
    for (auto _ : state)
        SaveAll(folder);
    ResetAllSettingsToDefaults();
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

} // namespace
