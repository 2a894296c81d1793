// The work-time estimate of the drawing: every output layer in output
// order, cut and hole layers by their flattened work paths, engrave layers
// by their scan lines, each times its passes. Moves between objects are not
// counted. A layer whose speed, acceleration or line step is not a finite
// positive number adds nothing and is listed.
#pragma once

#include <string>
#include <vector>

class CShapeList;

struct WorkTimeEstimate {
    double seconds = 0.0;
    std::vector<int> skippedLayers; // slots
};

WorkTimeEstimate EstimateWorkTime(const CShapeList& shapes);

// ":hh:mm:ss" of the whole seconds (hours take more digits when needed).
std::string WorkTimeClockText(double seconds);
