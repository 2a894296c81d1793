// The data check: outlines that are not closed, and outlines that lie on
// top of another outline. Results refer to the checked shapes; nothing is
// copied.
#pragma once

#include "path2d/geometry.h"

#include <functional>
#include <span>

class CShapeList;

// Overlap tolerances that are not finite or lie below this are raised to it.
inline constexpr float kMinOverlapTolerance = 0.01f;

// Asked between shapes; true stops the check early (its result is then
// incomplete and the caller discards it).
using CheckCancelled = std::function<bool()>;

// Appends every shape of `shapes` that is not closed, in list order.
void CollectOpenShapes(const CShapeList& shapes, CShapeList& result, const CheckCancelled& cancelled = {});
// The same over the document list; nothing without one.
void CollectOpenShapes(CShapeList& result, const CheckCancelled& cancelled = {});

// Appends every vector shape that lies on another one: its bounds lie inside
// the other's bounds and each point of its flattened outline lies within the
// tolerance of a point of the other's. Shapes are compared smallest first
// (by width, then height; of equal sizes the later one first), each only
// with those after it, so of n identical outlines n - 1 are reported.
void CheckPointOverlap(const CShapeList& shapes, CShapeList& result, float tolerance,
                       const CheckCancelled& cancelled = {});
// The same over the document list; nothing without one.
void CheckPointOverlap(CShapeList& result, float tolerance, const CheckCancelled& cancelled = {});

// 1 when every point of `a` has a point of `b` closer than `tolerance` on
// both axes (an empty `a` is covered), else 0.
int ArePointsCovered(std::span<const qm::PointF> a, std::span<const qm::PointF> b, float tolerance);
