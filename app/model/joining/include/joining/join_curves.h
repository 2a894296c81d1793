// Joining open outlines whose end points meet into longer outlines.
//
// The shapes are taken from the head of the input in turn. A shape that was
// closed when the join began (images count as closed), or whose path has no
// points, goes to the output unchanged. An open shape P looks for the first
// shape G further on in the input that was open at the start, has a path and
// has P's colour, and whose ends meet P's: P's first point at G's first
// (G is reversed, then P appended), P's first at G's last (G then P), P's
// last at G's first (P then G), P's last at G's last (G then P reversed),
// tried in that order; every append connects the figures. G keeps its place,
// its identity and its properties and may join again when it comes up; P is
// absorbed. A shape without a partner whose own two ends meet has its last
// figure closed. Output order is the order in which shapes come up.
//
// Absorbed shapes keep the path they came with and are handed back, not
// deleted: other lists may still hold them.
#pragma once

#include "path2d/geometry.h"

#include <cmath>
#include <span>
#include <vector>

class CShape;
class CShapeList;

// Two end points meet when both their x and their y differ by at most the
// tolerance.
inline bool EndsMatch(qm::PointF a, qm::PointF b, float tolerance)
{
    const double tol = tolerance;
    return std::fabs(static_cast<double>(a.x) - b.x) <= tol && std::fabs(static_cast<double>(a.y) - b.y) <= tol;
}

// True for a shape that JoinCurves passes through as closed.
bool CountsAsClosed(const CShape& shape);

struct JoinedShapes {
    std::vector<CShape*> shapes;   // the survivors, in output order
    std::vector<CShape*> absorbed; // joined into a survivor, in joining order
};

// Joins `shapes`; every input ends exactly once in one of the two lists.
JoinedShapes JoinCurves(float tolerance, std::span<CShape* const> shapes);

// The same over lists: survivors are appended to `output`, absorbed shapes to
// `absorbed`; `input` is left as it was. The caller deletes the absorbed
// shapes once nothing refers to them any more.
void JoinCurves(float tolerance, CShapeList& input, CShapeList& output, CShapeList& absorbed);

// For callers that own the shapes through `input` alone: as above, with the
// absorbed shapes deleted at once. `input` then still holds them; empty it
// without deleting (RemoveAll) and refill it from `output`.
void JoinCurves(float tolerance, CShapeList& input, CShapeList& output);
