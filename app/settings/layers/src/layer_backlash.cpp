/*
 * Finds the back-lash length for a layer's speed and caps pass counts. The layer's work mode
 * selects both the speed field and the configuration whose rows are searched.
 */
#include "layers/layer_table.h"
#include "settings/settings_globals.h"

#include <algorithm>

double LookupEngraveBacklash(double speed, std::span<const EngraveSpeedRow> rows, int count)
{
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // number; a count past the rows is cut to their size.
    const std::size_t n = std::min(rows.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i)
        if (rows[i].MinSpeed <= speed && speed <= rows[i].MaxSpeed)
            return rows[i].ReverseLen;
    return 0.0;
}

double GetLayerEngraveBacklash(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(kLayerCount))
        return 0.0;
    const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
    if (layer.WorkMode == WORK_MODE_ENGRAVE) {
        const EngraveConfig& config = g_SysConfig.LaserEngrave;
        return LookupEngraveBacklash(layer.EngraveParam.EngraveSpeed, config.SpeedRows, config.EPICount);
    }
    if (layer.WorkMode == WORK_MODE_GRADE_ENGRAVE) {
        const EngraveConfig& config = g_SysConfig.LaserGradeEngrave;
        return LookupEngraveBacklash(layer.GradeParam.GradeSpeed, config.SpeedRows, config.EPICount);
    }
    return 0.0;
}

// Only the upper end is limited: 1500 becomes 1000, while 0 and negative counts pass through
// unchanged.
int ClampLayerTimes(int count) { return count > kMaxLayerTimes ? kMaxLayerTimes : count; }
