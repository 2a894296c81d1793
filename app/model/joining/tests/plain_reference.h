// Plain forms of the join and of the overlap check, step by step on the
// shapes themselves, that the indexed library code must agree with.
//
// Shared with the library: the shape and path primitives (Clone,
// ReverseDirection, Scale, AddPath, Flatten, CloseFigure, bounds) and the
// JoinedShapes record. End matching, closedness at the start, the lowest
// overlap tolerance and the point cover test are its own.
#pragma once

#include "joining/join_curves.h"

#include <span>
#include <vector>

class CShapeList;

// Survivors and absorbed shapes as JoinCurves gives them; absorbed shapes
// may be left changed.
JoinedShapes PlainJoinCurves(float tolerance, std::span<CShape* const> shapes);

// The shapes CheckPointOverlap reports, in order.
std::vector<CShape*> PlainCheckPointOverlap(const CShapeList& shapes, float tolerance);
