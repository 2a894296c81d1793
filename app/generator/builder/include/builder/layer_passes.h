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

// Cut pass: mode, speed, powers and delays, then every object as one laser-on
// stretch, with gas blow by BlowMode.
void WriteCutPass(ProgramWriter& writer, const LayerCutParam& cut, const PathObject* objects);
// One object of a cut pass: the move to its start, laser on, the moves along
// it (skipping segments that end at the current point), laser off.
void WriteCutObject(ProgramWriter& writer, const LayerCutParam& cut, const PathObject& object);

// Hole pass: mode and powers, then one hole at the start of every segment
// that does not lie at the current point. The current point is cleared
// first, so a pass always drills its first hole.
void WriteHolePass(ProgramWriter& writer, const LayerHoleParam& hole, const PathObject* objects);
// The holes of one object.
void WriteHolePoints(ProgramWriter& writer, const LayerHoleParam& hole, const PathObject& object);
