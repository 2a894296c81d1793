// The anchor points of the move dialog and the selection it moves, free of
// the toolkit.
#pragma once

#include "path2d/geometry.h"

#include <functional>

class CSelectShape;
class CUndoHistory;

namespace qm {

// Anchor indexes run clockwise from the top left with the centre last; the
// radio ids of the dialog run row by row.
inline constexpr int kAnchorCount = 9;
inline constexpr int kAnchorCentre = 8;
PointF AnchorPoint(const RectF& bounds, int index);
int AnchorRadioId(int index);
const char* AnchorKey(int index);

// What the move dialog moves.
class MoveTarget {
public:
    virtual ~MoveTarget() = default;
    virtual bool Empty() const = 0;
    virtual RectF Bounds() const = 0;
    virtual void MoveBy(float dx, float dy) = 0;
};

// The selection: each move is one undo step (kind 2, marking the document
// modified); invalidate redraws the selection's area, before and after.
class SelectionMoveTarget final : public MoveTarget {
public:
    using Invalidate = std::function<void()>;
    SelectionMoveTarget(CSelectShape& selection, CUndoHistory& history, Invalidate invalidate);

    bool Empty() const override;
    RectF Bounds() const override;
    void MoveBy(float dx, float dy) override;

private:
    CSelectShape& selection_;
    CUndoHistory& history_;
    Invalidate invalidate_;
};

} // namespace qm
