/*
 * Holds the table of nine anchor points, which gives each index its radio id, text key and place
 * in a box, and moves the selection as one undoable step.
 */
#include "editing_dialogs/move_anchor.h"

#include "groups/select_shape.h"
#include "undo/undo_history.h"

namespace qm {
namespace {

struct Anchor {
    int radio;
    const char* key;
    float fx; // share of the width
    float fy; // share of the height
};
constexpr Anchor kAnchors[kAnchorCount] = {
    {1150, "LeftUp", 0.0f, 0.0f},    {1151, "Up", 0.5f, 0.0f},      {1152, "RightUp", 1.0f, 0.0f},
    {1155, "RightMiddle", 1.0f, 0.5f}, {1158, "RightDown", 1.0f, 1.0f}, {1157, "Down", 0.5f, 1.0f},
    {1156, "LeftDown", 0.0f, 1.0f},  {1153, "LeftMiddle", 0.0f, 0.5f}, {1154, "Center", 0.5f, 0.5f},
};

// An index outside the table falls back to the centre, so the three lookups below accept any
// number.
const Anchor& At(int index) { return kAnchors[index >= 0 && index < kAnchorCount ? index : kAnchorCentre]; }

} // namespace

PointF AnchorPoint(const RectF& b, int index)
{
    const Anchor& a = At(index);
    // For a box at x 10 with width 40, index 2 gives x 10 + 40 * 1.0 = 50, the right edge.
    return {b.x + b.width * a.fx, b.y + b.height * a.fy};
}

int AnchorRadioId(int index) { return At(index).radio; }

const char* AnchorKey(int index) { return At(index).key; }

SelectionMoveTarget::SelectionMoveTarget(CSelectShape& selection, CUndoHistory& history, Invalidate invalidate)
    : selection_(selection), history_(history), invalidate_(std::move(invalidate))
{
}

bool SelectionMoveTarget::Empty() const { return selection_.IsEmpty(); }

RectF SelectionMoveTarget::Bounds() const { return selection_.GetBoundsF(); }

void SelectionMoveTarget::MoveBy(float dx, float dy)
{
    if (Empty())
        return;
    if (invalidate_)
        invalidate_();
    // Recorded while the shapes are still in their old place, which is where undo has to return
    // them.
    history_.RecordList(&selection_.GetChildren(), UNDO_CHANGED);
    selection_.Offset(dx, dy);
    // The bounds must be current before the second redraw, or the new area would be missed.
    selection_.RecalcBounds();
    if (invalidate_)
        invalidate_();
}

} // namespace qm
