#include "builder/layer_passes.h"

void WriteLayerPass(ProgramWriter& writer, const LayerParam& layer, const PathObject* objects)
{
    switch (layer.WorkMode) {
    case WORK_MODE_CUT:
        WriteCutPass(writer, layer.CutParam, objects);
        break;
    case WORK_MODE_HOLE:
        WriteHolePass(writer, layer.HoleParam, objects);
        break;
    case WORK_MODE_ENGRAVE:
    case WORK_MODE_GRADE_ENGRAVE:
        // The engrave and grade-engrave passes are written by their own
        // pass writers, which are not part of this builder yet.
        break;
    default:
        break;
    }
}
