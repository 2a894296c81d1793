// The work paths of a vector shape: one polyline PathObject of straight
// segments per figure of the flattened outline, in drawing units. With the
// shape's leads switched on, the first figure begins with the lead-in and
// the last one ends with the overlap (closed outlines, CloseType 0.0) and
// the lead-out; a gap (CloseType 1.0) leaves the end of a closed last
// figure uncut, its closing edge included.
#pragma once

#include "rings/path_ring.h"

class CShape;

// Smaller flatness values (from a settings file) are raised to this.
constexpr float kMinWorkPathFlatness = 0.001f;

// Shown, once per build (see MessageOnceScope), when a gap is not shorter
// than its outline; that shape then has no work path.
inline constexpr const char* kGapTooLongText = "提示：留缺口长度超过图形长度";
inline constexpr const char* kGapTooLongCaption = "laserDoubleWork";

// The caller owns the ring (FreePathObjects); null when nothing remains.
PathObject* BuildShapeWorkPaths(const CShape& shape, float flatness);
