/*
 * Applies array values to the open drawing: they are stored in the referenced settings, the layout
 * is worked out from the cached bounds, and the drawing is shifted by the result. The cached
 * bounds move with the drawing, so the next call starts from where this one left it.
 */
#include "array_dialogs/array_output_session.h"

#include "groups/select_shape.h"
#include "settings/project_params.h"
#include "shape/shape_list.h"
#include "undo/undo_history.h"

namespace qm {

ArrayOutputSession::ArrayOutputSession(CShapeList& drawing, CSelectShape& selection, CUndoHistory& history,
                                       ArrayParamBlock& param, std::int32_t& showBound, double tableWidth,
                                       double tableHeight)
    : drawing_(drawing), selection_(selection), history_(history), param_(param), showBound_(showBound),
      tableWidth_(tableWidth), tableHeight_(tableHeight)
{
    if (!drawing_.IsEmpty())
        bounds_ = drawing_.GetBoundsF();
}

bool ArrayOutputSession::Apply(const ArrayOutputValues& v)
{
    if (drawing_.IsEmpty())
        return false;
    selection_.RemoveAllChildren();
    param_.ArrayOffsetX = v.offsetX;
    param_.ArrayOffsetY = v.offsetY;
    param_.ArrayNumX = v.countX;
    param_.ArrayNumY = v.countY;
    showBound_ = v.showBound;
    const ArrayLayout layout =
        ApplyArrayLayout({bounds_, v.countX, v.countY, v.offsetX, v.offsetY, tableWidth_, tableHeight_});
    // The values are already stored here, so a single copy still saves its offsets although
    // nothing moves.
    if (!layout.moves || (layout.dx == 0.0f && layout.dy == 0.0f))
        return false;
    // Recorded before the first shift, so that undo brings back the positions from before the
    // session; later moves fall under the same step.
    if (!recorded_) {
        history_.RecordList(&drawing_, UNDO_CHANGED);
        recorded_ = true;
    }
    drawing_.OffsetAll(layout.dx, layout.dy);
    bounds_.x += layout.dx;
    bounds_.y += layout.dy;
    ++moves_;
    return true;
}

} // namespace qm
