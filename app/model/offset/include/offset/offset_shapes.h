// Offset contours: new outlines at a fixed distance inside, outside or on
// both sides of vector shapes, with line or arc outer corners.
//
// Each figure of a shape is offset as an outline of its own, with its own
// close flag and side test. Results are new shapes (colour 0, a new id, no
// groups) of lines and arcs (arcs stored as Beziers), closed when their ends
// meet; the caller colours them and records them. Images, figures of fewer
// than two flattened points, a distance that is not finite or not above 0,
// and a kind outside 0 to 2 give nothing.
#pragma once

class CShape;
class CShapeList;

enum OffsetKind { OFFSET_INSIDE = 0, OFFSET_OUTSIDE = 1, OFFSET_BOTH = 2 };
enum OffsetCorner { OFFSET_CORNER_LINE = 0, OFFSET_CORNER_ARC = 1 }; // any non-zero value means arcs

// Appends the offsets of every shape of `in`, in order, to `out`. With kind
// 2 the outer results of a shape come before its inner ones.
void OffsetShapes(CShapeList& in, CShapeList& out, int kind, int cornerType, float distance);

// Appends the offsets on `side` (0 or 1) of every figure of `shape`.
void OffsetOutline(const CShape& shape, CShapeList& result, int side, int cornerType, float distance);

// 1 when side 0 of the shape's first figure is its outside, else 0 (also
// for a figure without a segment of at least 0.005). Side 0 lies to the
// left of the direction of travel in y-up terms: offset (-dy, dx).
int IsLeftSideOutside(const CShape& shape);
