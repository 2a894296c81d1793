// The array output applied to the document while its dialog is open. The
// drawing's bounds are taken once, when the session starts, and afterwards
// moved by arithmetic; the first move records the whole drawing as one undo
// step, which also marks the document modified.
#pragma once

#include "array_dialogs/array_layout.h"

#include <cstdint>

class CSelectShape;
class CShapeList;
class CUndoHistory;
struct ArrayParamBlock;

namespace qm {

struct ArrayOutputValues {
    int countX = 1;
    int countY = 1;
    double offsetX = 0.0;
    double offsetY = 0.0;
    int showBound = 0;
};

class ArrayOutputSession {
public:
    ArrayOutputSession(CShapeList& drawing, CSelectShape& selection, CUndoHistory& history, ArrayParamBlock& param,
                       std::int32_t& showBound, double tableWidth, double tableHeight);

    // Deselects, stores the values into the array parameters and the
    // show-bound setting and moves the drawing to the block's first copy.
    // Nothing for an empty drawing. True when the drawing moved.
    bool Apply(const ArrayOutputValues& values);

    const RectF& Bounds() const { return bounds_; }
    int Moves() const { return moves_; }

private:
    CShapeList& drawing_;
    CSelectShape& selection_;
    CUndoHistory& history_;
    ArrayParamBlock& param_;
    std::int32_t& showBound_;
    double tableWidth_;
    double tableHeight_;
    RectF bounds_;
    bool recorded_ = false;
    int moves_ = 0;
};

} // namespace qm
