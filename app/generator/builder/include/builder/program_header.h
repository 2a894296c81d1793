// The header of a program, written with its first band.
#pragma once

#include "builder/program_writer.h"
#include "path2d/geometry.h"
#include "rings/path_ring.h"

struct ProgramDatum {
    double x = 0.0; // dx of the datum point
    double y = 0.0; // -dy
};

struct ProgramStart {
    qm::RectF output; // the output rectangle: the band grown by the array copies
    ProgramDatum datum;
};

// The bounds, work, feed, edge and array records and LaserOff, from the
// union bounds of the first band's shapes (shifted by its offset).
ProgramStart WriteHeaderRecords(ProgramWriter& writer, const qm::RectF& band);
// The move to the datum, unless the output starts where the head stands.
void WriteStartMove(ProgramWriter& writer, const ProgramDatum& datum);

// Moves the first band's ring around the datum of the output rectangle and
// writes the bounds, work, feed, edge and array records, LaserOff and (unless
// the output starts where the head stands) the move to the datum.
// `band` is the union bounds of the band's shapes, shifted by its offset.
ProgramDatum WriteProgramHeader(ProgramWriter& writer, const qm::RectF& band, PathLayer* ring);
