// The header of a program, written with its first band.
#pragma once

#include "builder/program_writer.h"
#include "path2d/geometry.h"
#include "rings/path_ring.h"

struct ProgramDatum {
    double x = 0.0; // dx of the datum point
    double y = 0.0; // -dy
};

// Moves the first band's ring around the datum of the output rectangle and
// writes the bounds, work, feed, edge and array records, LaserOff and (unless
// the output starts where the head stands) the move to the datum.
// `band` is the union bounds of the band's shapes, shifted by its offset.
ProgramDatum WriteProgramHeader(ProgramWriter& writer, const qm::RectF& band, PathLayer* ring);
