// The work program of a machine with two laser heads on one beam: array
// copies are split between the heads, the other shapes are worked by the
// head of their side of the table, and the head records tell the
// controller which head works and how far apart the heads stand.
#pragma once

#include "builder/single_head_builder.h"
#include "builder/tressle_calls.h"

class CShapeList;

// Appends the double-head program of `list` to `program` (empty on entry).
// NoData leaves the program empty (no shapes, or no output with paths); a
// cancel empties it. After an error message (a shape wider than the heads'
// overlap, an open engrave outline, a value out of range) the program is
// complete, ends with the head records and WorkEnd, and the job is marked
// aborted.
BuildStatus BuildDoubleHeadProgramOf(const CShapeList& list, BinProgram& program, WorkerServices& services,
                                     const TressleCalls& tressle = LibraryTressleCalls());

// The program of g_ShapeList (an absent list gives NoData).
BuildStatus BuildDoubleHeadProgram(BinProgram& program, WorkerServices& services);
