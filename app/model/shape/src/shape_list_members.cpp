// Operations of a shape list over its members, head to tail; the next place
// is taken before each member is called.
#include "services/canvas.h"
#include "services/draw_scale.h"
#include "shape/list_read_ahead.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <set>

namespace {

// Because the next place is read first, fn may remove the member it is given, but not the one
// after it.
template <typename Fn>
void ForEachMember(const CShapeList& list, Fn fn)
{
    for (POSITION p = list.GetHeadPosition(); p != nullptr;)
        fn(*CShapeList::GetNext(p));
}

// Tracks edges rather than sizes and turns them back into a width and height at the end: x 2 width
// 3 joined with x 4 width 6 gives left 2, right 10, width 8. An empty list gives a zero rectangle.
template <typename Rect, typename GetRect>
Rect UnionBounds(const CShapeList& list, GetRect get)
{
    if (list.IsEmpty())
        return {};
    bool first = true;
    decltype(Rect{}.x) left{}, top{}, right{}, bottom{};
    ForEachMember(list, [&](const CShape& shape) {
        const Rect r = get(shape);
        // The first member sets all four edges, so the initial zeros never count as a point of the
        // union.
        if (first) {
            left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
            first = false;
            return;
        }
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    });
    return {left, top, right - left, bottom - top};
}

} // namespace

// Searches from the head and stops at the first match. Position is written in either case, null
// when nothing matches, so the pointer must be valid.
CShape* CShapeList::FindById(int id, POSITION* position) const
{
    for (POSITION p = head_; p != nullptr;) {
        // GetNext moves p on, so the place of the member is saved first.
        const POSITION here = p;
        CShape* object = GetNext(p);
        if (object->GetId() == id) {
            *position = here;
            return object;
        }
    }
    *position = nullptr;
    return nullptr;
}

qm::RectF CShapeList::GetBoundsF() const
{
    return UnionBounds<qm::RectF>(*this, [](const CShape& s) { return s.GetBoundsF(); });
}

RectI CShapeList::GetBounds() const
{
    return UnionBounds<RectI>(*this, [](const CShape& s) { return s.GetBounds(); });
}

void CShapeList::OffsetAll(float dx, float dy)
{
    ListReadAhead ahead(this, true);
    std::size_t n = 0;
    ForEachMember(*this, [&](CShape& s) {
        // Gets the running index of the member about to be moved, counted from 0 in list order.
        ahead.Before(n++);
        s.Offset(dx, dy);
    });
}

int CShapeList::SmoothAll(int level)
{
    int any = 0;
    // The call stands in the condition, so every member is smoothed even after one has reported a
    // change; the result is 1 if any did.
    ForEachMember(*this, [&](CShape& s) { any |= s.Smooth(level) != 0 ? 1 : 0; });
    return any;
}

void CShapeList::CloseAll()
{
    ForEachMember(*this, [](CShape& s) { s.CloseFigure(); });
}

void CShapeList::DrawLeadInOutAll(Canvas& canvas) const
{
    ForEachMember(*this, [&](const CShape& s) { s.DrawLeadInOut(canvas); });
}

void CShapeList::DrawPathAll(Canvas& canvas, double factor) const
{
    ForEachMember(*this, [&](const CShape& s) { s.DrawPath(canvas, factor); });
}

// With boundsOnly zero, each shape draws its own array. Otherwise only the lead lines of the
// originals are drawn, and each array copy appears as a rectangle around the whole list.
void CShapeList::DrawAll(Canvas& canvas, int boundsOnly, int columns, double columnPitch, int rows,
                         double rowPitch) const
{
    if (boundsOnly == 0) {
        ForEachMember(*this, [&](const CShape& s) { s.Draw(canvas, columns, columnPitch, rows, rowPitch); });
        return;
    }
    DrawLeadInOutAll(canvas);
    if (columns <= 1 && rows <= 1)
        return;
    const RectI b = GetBounds();
    const CanvasPen green{0xFF008000u, 1.0f};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Cell 0, 0 is the original itself and gets no rectangle.
            if (r == 0 && c == 0)
                continue;
            // The pitches are in drawing units and the bounds in device units, hence the division:
            // column 2 at pitch 50 and scale 0.5 lies 200 units to the right. Rows grow towards
            // negative y.
            const auto dx = static_cast<float>(c * columnPitch / g_DrawScale);
            const auto dy = static_cast<float>(-r * rowPitch / g_DrawScale);
            canvas.DrawRectangle({static_cast<float>(b.x) + dx, static_cast<float>(b.y) + dy,
                                  static_cast<float>(b.width), static_cast<float>(b.height)},
                                 green);
        }
}

// Only the last id of a shape counts, and a shape without ids counts as a group of its own: ids
// {1, 5}, {2, 5} and {} make 2.
int CShapeList::CountGroups() const
{
    int loose = 0;
    std::set<int> groups;
    ForEachMember(*this, [&](const CShape& s) {
        if (s.GroupIds().empty())
            ++loose;
        else
            groups.insert(s.GroupIds().back());
    });
    return loose + static_cast<int>(groups.size());
}
