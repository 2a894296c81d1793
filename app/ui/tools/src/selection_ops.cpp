/*
 * Helpers the tools share for finding shapes under the pointer, changing g_Selection, repainting
 * it and building simple feedback figures. A finished drag enters through SelectByBandOrClick,
 * which chooses between a rectangle and a point; both paths extend the hit to its innermost group
 * and pass the newcomers to SelectList in one batch. Outline lookups instead narrow g_ShapeList
 * through its grid before running the exact hit test. Positions come in as view pixels, and a
 * scale turns them into drawing units where bounds are compared.
 */
#include "tools/selection_ops.h"

#include "groups/select_shape.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_grid.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tools {
namespace {

// Client pixels added on each side of the selection bounds when repainting.
constexpr int kSelectionMargin = 15;
constexpr double kHitMargin = 3.0; // pixels: half the click band and one more

bool IsGrouped(const CShape* shape) { return !shape->GroupIds().empty(); }
// Needs a grouped shape, since back() on an empty list is undefined; callers test IsGrouped first.
int InnermostGroup(const CShape* shape) { return shape->GroupIds().back(); }

} // namespace

void InvalidateSelectionArea(ToolHost& host)
{
    if (g_Selection == nullptr || g_Selection->IsEmpty())
        return;
    // With an array other than 1 by 1 the whole view is repainted, not just the rectangle around
    // the selection.
    if (g_ArrayParam.ArrayNumX != 1 || g_ArrayParam.ArrayNumY != 1) {
        host.invalidateAll();
        return;
    }
    const RectI b = g_Selection->GetBounds();
    const ClientPoint tl = host.viewToClient({b.x, b.y});
    const ClientPoint br = host.viewToClient({b.x + b.width, b.y + b.height});
    host.invalidateClient({tl.x - kSelectionMargin, tl.y - kSelectionMargin, br.x + kSelectionMargin,
                           br.y + kSelectionMargin});
}

// Takes the first shown shape in list order that passes the hit test. Returns true whenever a
// shape was hit, also when the click removed it from the selection.
bool SelectShapeAtPoint(int x, int y)
{
    CShape* hit = nullptr;
    for (CShape* shape : *g_ShapeList)
        if (shape->IsShown() != 0 && shape->HitTest(x, y) != 0) {
            hit = shape;
            break;
        }
    if (hit == nullptr)
        return false;
    CShapeList& selected = g_Selection->GetChildren();
    // Clicking a selected shape takes out that shape alone; other members of its group stay
    // selected.
    if (hit->IsSelected() != 0) {
        if (POSITION at = selected.Find(hit); at != nullptr)
            selected.RemoveAt(at);
        return true;
    }
    CShapeList joining;
    if (IsGrouped(hit)) {
        const int group = InnermostGroup(hit);
        // Collects the unselected shapes with the same innermost group; the clicked shape itself
        // is added last.
        for (CShape* shape : *g_ShapeList)
            if (shape != hit && IsGrouped(shape) && InnermostGroup(shape) == group && shape->IsSelected() == 0)
                joining.AddTail(shape);
    }
    joining.AddTail(hit);
    g_Selection->SelectList(&joining);
    joining.RemoveAll();
    return true;
}

bool SelectShapesInRect(int x, int y, int width, int height)
{
    bool met = false;
    std::vector<CShape*> hits;
    bool anyGrouped = false;
    for (CShape* shape : *g_ShapeList) {
        if (shape->IsShown() == 0 || shape->IntersectsRect(x, y, width, height) == 0)
            continue;
        // Set before the selected test, so the result is true even when the rectangle meets only
        // shapes that are already selected and nothing is added.
        met = true;
        if (shape->IsSelected() != 0)
            continue;
        hits.push_back(shape);
        anyGrouped = anyGrouped || IsGrouped(shape);
    }
    // One walk maps each innermost group to its members in list order.
    std::unordered_map<int, std::vector<CShape*>> members;
    if (anyGrouped)
        for (CShape* shape : *g_ShapeList)
            if (IsGrouped(shape))
                members[InnermostGroup(shape)].push_back(shape);
    std::unordered_set<int> groupsTaken;
    CShapeList joining;
    for (CShape* shape : hits) {
        if (!IsGrouped(shape)) {
            // Ungrouped shapes join directly, in the order they were hit.
            joining.AddTail(shape);
        } else if (groupsTaken.insert(InnermostGroup(shape)).second) {
            // Members join even if they lie outside the rectangle, so a group is taken as a whole.
            for (CShape* member : members[InnermostGroup(shape)])
                if (member->IsSelected() == 0)
                    joining.AddTail(member);
        }
    }
    if (!joining.IsEmpty())
        g_Selection->SelectList(&joining);
    joining.RemoveAll();
    return met;
}

void SelectByBandOrClick(ViewPoint down, ViewPoint up)
{
    const int w = std::abs(up.x - down.x);
    const int h = std::abs(up.y - down.y);
    // A band without width or height counts as a click at the release point: from (10,10) to
    // (10,40) the width is 0, so the shape at (10,40) is tried.
    if (w != 0 && h != 0)
        SelectShapesInRect(std::min(down.x, up.x), std::min(down.y, up.y), w, h);
    else
        SelectShapeAtPoint(up.x, up.y);
}

// Point and margin are scaled to drawing units to match the bounds, and the edges are inclusive.
// With margin 3 and scale 0.5 the allowance is 1.5 units, so x = 17, or 8.5 units, still passes
// for a shape starting at 10.
bool NearBounds(const CShape& shape, int x, int y, double margin, double scale)
{
    const qm::RectF b = shape.GetBoundsF();
    const double m = margin * scale;
    const double px = x * scale;
    const double py = y * scale;
    return px >= b.x - m && px <= b.x + b.width + m && py >= b.y - m && py <= b.y + b.height + m;
}

// Returns grid candidates for a square around the point, not confirmed hits; the caller has to
// test each one, as OutlineShapeAt does.
std::vector<CShape*> ShapesNear(int x, int y, double margin, double scale)
{
    std::vector<CShape*> near;
    const double m = margin * scale;
    const double px = x * scale;
    const double py = y * scale;
    g_ShapeList->Grid().Candidates(px - m, py - m, px + m, py + m, near);
    return near;
}

CShape* OutlineShapeAt(ViewPoint p)
{
    // The bounds test comes first to spare the hit test for distant candidates. Hidden shapes and
    // images are passed over, and the first match in candidate order wins.
    for (CShape* shape : ShapesNear(p.x, p.y, kHitMargin, g_DrawScale))
        if (NearBounds(*shape, p.x, p.y, kHitMargin, g_DrawScale) && shape->IsShown() != 0 &&
            shape->GetType() != SHAPE_IMAGE && shape->HitTest(p.x, p.y) != 0)
            return shape;
    return nullptr;
}

FeedbackFigure BandFigure(ViewPoint a, ViewPoint b)
{
    FeedbackFigure f;
    f.kind = FeedbackFigure::Kind::Rectangle;
    f.pen = FeedbackPen::DottedBlue;
    // Corners are sorted, so the drag direction does not matter: (30,5) and (10,20) give (10,5)
    // and (30,20).
    f.points = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    return f;
}

FeedbackFigure LineFigure(ViewPoint a, ViewPoint b)
{
    FeedbackFigure f;
    f.kind = FeedbackFigure::Kind::Line;
    f.pen = FeedbackPen::SolidBlack;
    // The ends keep their order, unlike the band's corners, because sorting x and y separately
    // could turn a rising line into a falling one.
    f.points = {a, b};
    return f;
}

} // namespace tools
