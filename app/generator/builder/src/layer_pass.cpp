#include "builder/layer_passes.h"

#include "builder/engrave_passes.h"
#include "settings/settings_globals.h"

void WriteLayerPass(ProgramWriter& writer, const LayerParam& layer, PathObject* objects)
{
    switch (layer.WorkMode) {
    case WORK_MODE_CUT:
        WriteCutPass(writer, layer.CutParam, objects);
        break;
    case WORK_MODE_HOLE:
        WriteHolePass(writer, layer.HoleParam, objects);
        break;
    case WORK_MODE_ENGRAVE:
        WriteEngravePass(writer, layer.EngraveParam, g_SysConfig.LaserEngrave,
                         g_SysConfig.WorkBench.ScanShortenLength, objects);
        break;
    case WORK_MODE_GRADE_ENGRAVE:
        WriteGradePass(writer, layer.GradeParam, g_SysConfig.LaserGradeEngrave, objects);
        break;
    default:
        break;
    }
}
