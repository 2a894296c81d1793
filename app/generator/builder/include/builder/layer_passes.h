// The records of one pass of a layer, written from the layer's work paths
// (already in machine coordinates around the datum).
#pragma once

#include "builder/program_writer.h"
#include "rings/path_ring.h"
#include "settings/layer_param.h"

// One pass by the layer's work mode: cut, engrave, grade engrave or hole.
// A work mode outside 0..3 writes nothing. An engrave pass shortens the scan
// lines in place by the work bench's ScanShortenLength.
void WriteLayerPass(ProgramWriter& writer, const LayerParam& layer, PathObject* objects);

// A layer's records in three steps: the header by its work mode, the
// records of its objects (of one output, for a double-head program), and
// the end. A work mode outside 0..3 writes nothing.
void WriteLayerHeader(ProgramWriter& writer, const LayerParam& layer);
void WriteLayerObjects(ProgramWriter& writer, const LayerParam& layer, PathObject* objects);
void WriteLayerEnd(ProgramWriter& writer, const LayerParam& layer);
// The objects of a double-head output: as WriteLayerObjects, but grade
// engraving writes its short runs without lead lengths.
void WriteDoubleHeadObjects(ProgramWriter& writer, const LayerParam& layer, PathObject* objects);

// Cut header: mode, speed, powers and delays, gas blow by BlowMode; end:
// gas blow off by BlowMode.
void WriteCutHeader(ProgramWriter& writer, const LayerCutParam& cut);
void WriteCutObjects(ProgramWriter& writer, const LayerCutParam& cut, const PathObject* objects);
void WriteCutEnd(ProgramWriter& writer, const LayerCutParam& cut);
// Cut pass: mode, speed, powers and delays, then every object as one laser-on
// stretch, with gas blow by BlowMode.
void WriteCutPass(ProgramWriter& writer, const LayerCutParam& cut, const PathObject* objects);
// One object of a cut pass: the move to its start, laser on, the moves along
// it (skipping segments that end at the current point), laser off.
void WriteCutObject(ProgramWriter& writer, const LayerCutParam& cut, const PathObject& object);

// Hole header: mode, powers, gas blow, and the current point cleared so
// that the first hole is drilled wherever it lies; end: gas blow off.
void WriteHoleHeader(ProgramWriter& writer, const LayerHoleParam& hole);
void WriteHoleObjects(ProgramWriter& writer, const LayerHoleParam& hole, const PathObject* objects);
void WriteHoleEnd(ProgramWriter& writer, const LayerHoleParam& hole);
// Hole pass: mode and powers, then one hole at the start of every segment
// that does not lie at the current point. The current point is cleared
// first, so a pass always drills its first hole.
void WriteHolePass(ProgramWriter& writer, const LayerHoleParam& hole, const PathObject* objects);
// The holes of one object.
void WriteHolePoints(ProgramWriter& writer, const LayerHoleParam& hole, const PathObject& object);
