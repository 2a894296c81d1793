/*
 * A click on a shape's outline first selects the shape, and a click on a selected one cuts its
 * path there. A click counts when press and release fall on the same pixel; the press point is
 * kept in the shared tool state in between. The cut replaces the shape by one clone per non-empty
 * part of the path and commits the additions and the deletion together as one undo step.
 */
#include "tools/snip_tool.h"

#include "curves/path_split.h"
#include "groups/select_shape.h"
#include "services/document_hooks.h"
#include "shape/shape.h"
#include "tools/selection_ops.h"
#include "undo/undo_history.h"

namespace tools {
namespace {

std::unique_ptr<CShape> PieceOf(const CShape& shape, const qm::Path& path)
{
    std::unique_ptr<CShape> piece(shape.Clone());
    piece->SetPath(path);
    piece->GroupIds() = shape.GroupIds();
    return piece;
}

} // namespace

// An empty result means no cut: the shape is an image, or its path does not split at this point.
// The pieces belong to the caller.
std::vector<std::unique_ptr<CShape>> SplitShapeAt(const CShape& shape, double scale, int x, int y)
{
    std::vector<std::unique_ptr<CShape>> pieces;
    if (shape.GetType() == SHAPE_IMAGE)
        return pieces;
    const std::optional<PathSplit> split = SplitPathAt(shape.GetPath(), scale, x, y);
    if (!split)
        return pieces;
    for (const qm::Path* path : {&split->second, &split->first, &split->rest})
        if (!path->IsEmpty())
            pieces.push_back(PieceOf(shape, *path));
    return pieces;
}

void CSnipTool::onMouseMove(ToolHost& host, Mods /*mods*/, ViewPoint& p)
{
    cursor_ = OutlineShapeAt(p) != nullptr ? CursorId::PlainCross : CursorId::Arrow;
    host.setCursor(*cursor_);
}

void CSnipTool::onLButtonDown(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    host.setCapture();
    shared().down = p;
}

void CSnipTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    if (host.hasCapture())
        host.releaseCapture();
    if (p != shared().down)
        return;
    CShape* shape = OutlineShapeAt(p);
    if (shape == nullptr)
        return;
    // Marks the old selection's area, so it has to run before the selection changes.
    InvalidateSelectionArea(host);
    if (shape->IsSelected() == 0) {
        g_Selection->RemoveAllChildren();
        g_Selection->Select(shape);
        InvalidateSelectionArea(host);
        return;
    }
    Cut(host, shape, p);
}

void CSnipTool::Cut(ToolHost& host, CShape* shape, ViewPoint p)
{
    g_Selection->RemoveAllChildren();
    std::vector<std::unique_ptr<CShape>> pieces = SplitShapeAt(*shape, host.drawScale(), p.x, p.y);
    if (pieces.empty()) {
        // Nothing was cut, so the selection cleared above is put back.
        g_Selection->Select(shape);
        return;
    }
    std::vector<CShape*> added;
    for (std::unique_ptr<CShape>& piece : pieces) {
        // The raw pointer is taken before release() empties the unique_ptr; the selection and undo
        // steps below need it.
        added.push_back(piece.get());
        g_ShapeList->AddTail(piece.release());
    }
    for (CShape* piece : added) {
        g_Selection->Select(piece);
        g_UndoHistory.AddPending(piece, UNDO_ADDED);
    }
    // Recorded while it still stands in the drawing, so Undo puts it back
    // at its place.
    g_UndoHistory.AddPending(shape, UNDO_DELETED);
    g_ShapeList->Remove(shape);
    g_UndoHistory.CommitPending();
    SetActiveDocumentModified(1);
    delete shape;
    InvalidateSelectionArea(host);
}

} // namespace tools
