/*
 * Routes a layer to the cut, hole, engrave or grade engrave writers according to its WorkMode. A
 * pass is header, objects, end, and the three dispatchers must see the same mode so that what the
 * header switches on is matched by the end. A mode outside these four writes no records at any
 * step.
 */
#include "builder/layer_passes.h"

#include "builder/engrave_passes.h"
#include "settings/settings_globals.h"

void WriteLayerHeader(ProgramWriter& writer, const LayerParam& layer)
{
    switch (layer.WorkMode) {
    case WORK_MODE_CUT:
        WriteCutHeader(writer, layer.CutParam);
        break;
    case WORK_MODE_HOLE:
        WriteHoleHeader(writer, layer.HoleParam);
        break;
    case WORK_MODE_ENGRAVE:
        // The engrave headers combine the layer's own parameters with machine-wide settings, read
        // from the globals at the moment of writing.
        WriteEngraveHeader(writer, layer.EngraveParam, g_SysConfig.LaserEngrave);
        break;
    case WORK_MODE_GRADE_ENGRAVE:
        WriteGradeHeader(writer, layer.GradeParam, g_SysConfig.LaserGradeEngrave);
        break;
    default:
        break;
    }
}

void WriteLayerObjects(ProgramWriter& writer, const LayerParam& layer, PathObject* objects)
{
    switch (layer.WorkMode) {
    case WORK_MODE_CUT:
        WriteCutObjects(writer, layer.CutParam, objects);
        break;
    case WORK_MODE_HOLE:
        WriteHoleObjects(writer, layer.HoleParam, objects);
        break;
    case WORK_MODE_ENGRAVE:
        // Plain engraving needs just the scan shortening length here; its other layer parameters
        // were used by the header.
        WriteEngraveObjects(writer, g_SysConfig.WorkBench.ScanShortenLength, objects);
        break;
    case WORK_MODE_GRADE_ENGRAVE:
        WriteGradeObjects(writer, layer.GradeParam, objects);
        break;
    default:
        break;
    }
}

void WriteDoubleHeadObjects(ProgramWriter& writer, const LayerParam& layer, PathObject* objects)
{
    // Grade engraving has its own double-head writer; the other modes write the same objects as
    // with one head.
    if (layer.WorkMode == WORK_MODE_GRADE_ENGRAVE)
        WriteDoubleHeadGradeObjects(writer, layer.GradeParam, objects);
    else
        WriteLayerObjects(writer, layer, objects);
}

void WriteLayerEnd(ProgramWriter& writer, const LayerParam& layer)
{
    switch (layer.WorkMode) {
    case WORK_MODE_CUT:
        WriteCutEnd(writer, layer.CutParam);
        break;
    case WORK_MODE_HOLE:
        WriteHoleEnd(writer, layer.HoleParam);
        break;
    case WORK_MODE_ENGRAVE:
        WriteEngraveEnd(writer, layer.EngraveParam.Blow);
        break;
    case WORK_MODE_GRADE_ENGRAVE:
        // Both engraving modes share one end writer and differ in which parameter block supplies
        // the blow flag.
        WriteEngraveEnd(writer, layer.GradeParam.Blow);
        break;
    default:
        break;
    }
}

void WriteLayerPass(ProgramWriter& writer, const LayerParam& layer, PathObject* objects)
{
    WriteLayerHeader(writer, layer);
    WriteLayerObjects(writer, layer, objects);
    WriteLayerEnd(writer, layer);
}
