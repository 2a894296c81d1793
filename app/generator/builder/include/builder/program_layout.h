// The rectangles, bounds and array values of a program's header.
#pragma once

#include "path2d/geometry.h"

#include <cstdint>

struct ArrayLayout {
    std::int32_t countX = 1; // ArrayNumX as set
    float pitchX = 0.0f;     // rectangle width + ArrayOffsetX
    std::int32_t countY = 1;
    float pitchY = 0.0f;
};

// Array output of the rectangle from g_ArrayParam.
ArrayLayout GetArrayLayout(const qm::RectF& rect);

// The rectangle of the whole output: the band rectangle grown by the array
// copies (counts below 1 count as 1; pitches truncated to 1/10000 mm).
qm::RectF GetOutputRectangle(const qm::RectF& band);

struct ProgramBounds {
    qm::PointF absMin; // machine coordinates: (left, -(top + height))
    qm::PointF absMax; // (left + width, -top)
    qm::PointF relMin; // the same less the datum
    qm::PointF relMax;
    double datumX = 0.0; // dx of GetDatumPoint
    double datumY = 0.0; // -dy
};

// Bounds of the output rectangle and its datum (LaserHeadPos).
ProgramBounds ComputeProgramBounds(const qm::RectF& rect);
