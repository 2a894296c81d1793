// The vector groups of an import result as plain shapes. Objects of one
// group that continue one another become one outline; each group's shapes
// get the group's colour from the result's colour table. Ring coordinates
// have y pointing up and are negated into the drawing.
#pragma once

#include "fennick/fennick.h"

class CShapeList;

// An object continues the open outline, or closes it, when its point lies
// closer than this to the outline's end, or start, on both axes (mm).
inline constexpr float kImportJoinTolerance = 0.01f;

enum class ImportStatus {
    Ok,
    BadColourTable, // no table for a non-zero count, or a negative count
};

// Appends the shapes of every group, from the ring's head, to `list`. A
// group whose number lies outside the colour table gets colour 0. A result
// with a damaged colour table adds nothing.
ImportStatus AddImportedVectorShapes(const ImportResult& result, CShapeList& list);
