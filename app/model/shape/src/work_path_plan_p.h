// The pieces a shape's work paths are made of, before they become segments.
#pragma once

#include "path2d/path.h"

#include <cstdint>
#include <vector>

class CShape;

struct FlatFigure {
    std::vector<qm::PointF> points;
    bool closed = false;
};

struct WorkPathPlan {
    std::vector<FlatFigure> figures; // the flattened outline, the gap already cut
    bool leads = false;              // the pieces below are used
    std::vector<qm::PointF> leadIn;  // ends on the first figure's start
    std::vector<qm::PointF> overlap; // cut again after the last figure
    std::vector<qm::PointF> leadOut; // begins where the last figure's cut ends
    bool gapTooLong = false;         // the gap swallowed the outline: nothing is cut
};

float ClampWorkPathFlatness(float flatness);

// Works out the pieces at the given flatness (drawing units).
WorkPathPlan PlanWorkPaths(const CShape& shape, float flatness);

// The lead pieces: a quarter arc or a line.
std::vector<qm::PointF> LeadInPoints(const CShape& shape, qm::PointF start, double startAngle, float flatness);
std::vector<qm::PointF> LeadOutPoints(const CShape& shape, qm::PointF end, double endAngle, float flatness);

// The direction from `from` to `to` in degrees, y pointing up.
double UpAngle(qm::PointF from, qm::PointF to);
