// The single-head work program of the document's drawing (g_ShapeList) and
// the layer table.
#pragma once

#include "builder/single_head_builder.h"
#include "builder/tressle_calls.h"

class CShapeList;

// Appends the program of `list` to `program` (empty on entry); see
// BuildProgramFromSource for the results.
BuildStatus BuildWorkProgramOf(const CShapeList& list, BinProgram& program, WorkerServices& services,
                               const TressleCalls& tressle = LibraryTressleCalls());

// The program of g_ShapeList (an absent list gives NoData).
BuildStatus BuildWorkProgram(BinProgram& program, WorkerServices& services);
