// Start-up and exit cost of the settings files: the three configuration files
// and one language file.
#include "config/config_files.h"
#include "language/language_table.h"
#include "qm_test/temp_folder.h"
#include "settings/settings_globals.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using qm::test::TempFolder;

// Settings with every speed row of the cut and engrave tables in use.
void UseFullTables()
{
    ResetAllSettingsToDefaults();
    g_SysConfig.LaserVectorCut.CLSCount = 15;
    g_SysConfig.LaserEngrave.EPICount = 10;
    g_SysConfig.LaserGradeEngrave.EPICount = 10;
}

void SaveAll(const TempFolder& folder)
{
    SaveSystemConfig(folder.File(kSysConfigFileName));
    SaveSoftConfig(folder.File(kSoftConfigFileName));
    SaveLayerFile(folder.File(kLayerFileName));
}

void BM_StartUpLoad(benchmark::State& state)
{
    TempFolder folder;
    UseFullTables();
    SaveAll(folder);
    const std::string language = std::string(QM_LANGUAGE_DIR) + "/lang_chinese.ini";
    CLanguageTable table;
    for (auto _ : state) {
        LoadSystemConfig(folder.File(kSysConfigFileName));
        LoadSoftConfig(folder.File(kSoftConfigFileName));
        LoadLayerFile(folder.File(kLayerFileName));
        table.LoadFile(language);
    }
    ResetAllSettingsToDefaults();
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMillisecond);

void BM_SaveAll(benchmark::State& state)
{
    TempFolder folder;
    UseFullTables();
    for (auto _ : state)
        SaveAll(folder);
    ResetAllSettingsToDefaults();
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

} // namespace
