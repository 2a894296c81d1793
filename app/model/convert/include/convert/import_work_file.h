// Work files (.las) back into outlines: every stretch the laser works
// becomes an open polyline shape of colour 0 at the place the program puts
// it (drawing y = -machine y, program units of 1/10000 mm into mm).
//
// The position follows every move of the program: absolute and relative
// moves, the feed of band moves (the material moves, so later positions are
// shifted back by the step), and every run and gap of the X and Y scan
// records. Moves with the laser on and the runs of scan records are drawn;
// laser-off moves and gaps are not, and each ends the outline it follows, as
// LaserOff does. A packed-pairs record whose pair count is not 1 to 4 is
// skipped. Outlines of a single point are left out.
#pragma once

#include "program/bin_program_record.h"

#include <span>
#include <string>

class CShapeList;

void ImportWorkRecords(std::span<const BinProgramRecord> records, CShapeList& list);

// Reads file length / 36 whole records; false, and nothing added, when the
// file cannot be read.
bool ImportWorkFile(const std::string& path, CShapeList& list);
