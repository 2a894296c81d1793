// Drawing in device units: the outline, its start mark and direction
// arrow, the leads, and the outlines of array copies.
#include "services/array_copy_preview.h"
#include "services/canvas.h"
#include "services/draw_scale.h"
#include "shape/shape.h"
#include "work_path_plan_p.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <span>

namespace {

constexpr qm::COLORREF kSelectedColor = 0x0000FF;  // red
constexpr qm::COLORREF kStartMarkFill = 0x00FFFF;  // yellow
constexpr qm::COLORREF kArrowColor = 0x0000FF;     // red
constexpr qm::COLORREF kLeadColor = 0x2F6B55;
constexpr ArgbColor kArrayCopyColor = 0xFF008000;   // green
constexpr ArgbColor kBlack = 0xFF000000;
constexpr float kMarkFlatness = 0.05f;              // device units
constexpr int kArrowDistance = 20;                  // device units along the outline

// The outline of the whole array-copy block in view pixels: the unit's box
// stretched over the last row and column and the odd-row and odd-column
// shifts.
qm::Path PreviewBlock(const qm::RectF& unit, const ArrayCopyPreview& copy, double columnStep, double rowStep)
{
    const double lastX = (std::abs(copy.columns) - 1) * columnStep;
    const double lastY = -(std::abs(copy.rows) - 1) * rowStep;
    const double shiftX = std::abs(copy.rows) > 1 ? copy.rowShift : 0.0;
    const double shiftY = std::abs(copy.columns) > 1 ? copy.columnShift : 0.0;
    const double left = unit.x + std::min({0.0, lastX, shiftX, lastX + shiftX});
    const double right = unit.x + unit.width + std::max({0.0, lastX, shiftX, lastX + shiftX});
    const double top = unit.y + std::min({0.0, lastY, shiftY, lastY + shiftY});
    const double bottom = unit.y + unit.height + std::max({0.0, lastY, shiftY, lastY + shiftY});
    qm::Path block;
    block.AddRectangle({static_cast<float>(left / g_DrawScale), static_cast<float>(top / g_DrawScale),
                        static_cast<float>((right - left) / g_DrawScale),
                        static_cast<float>((bottom - top) / g_DrawScale)});
    return block;
}

qm::Path Moved(const qm::Path& path, double dx, double dy)
{
    qm::Path copy = path;
    copy.Transform(qm::Matrix2D::Translation(static_cast<float>(dx), static_cast<float>(dy)));
    return copy;
}

void DrawPolyline(Canvas& canvas, const std::vector<qm::PointF>& points, const CanvasPen& pen)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        canvas.DrawLine(points[i - 1], points[i], pen);
}

std::vector<qm::PointF> ToDevice(std::vector<qm::PointF> points)
{
    for (qm::PointF& p : points)
        p = {static_cast<float>(p.x / g_DrawScale), static_cast<float>(p.y / g_DrawScale)};
    return points;
}

// The first `wanted` points of the path or more, whole Bezier curves kept;
// false when the path is shorter.
bool TakePrefix(const qm::Path& path, std::size_t wanted, qm::Path& prefix)
{
    const auto types = path.Types();
    std::size_t end = 0;
    while (end < types.size() && end < wanted)
        end += qm::PointKind(types[end]) == qm::kPointBezier ? 3 : 1;
    if (end >= types.size())
        return false;
    return qm::Path::FromArrays(path.Points().first(end), types.first(end), prefix) == qm::PathStatus::Ok;
}

// The index of the first point after which the polyline has run
// kArrowDistance device units, 0 when it never does.
std::size_t RunStep(std::span<const qm::PointF> p)
{
    int run = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        run += std::max(std::abs(static_cast<int>(p[i].x - p[i - 1].x)), std::abs(static_cast<int>(p[i].y - p[i - 1].y)));
        if (run > kArrowDistance)
            return i;
    }
    return 0;
}

// RunStep over the flattened outline; `flat` keeps the flattened points
// looked at. Flattening keeps each curve to itself, so a flattened prefix
// starts with the same points as the whole: prefixes of growing length are
// tried before the whole path.
std::size_t ArrowStep(const qm::Path& devicePath, qm::Path& flat)
{
    for (std::size_t wanted = 16;; wanted *= 8) {
        const bool whole = !TakePrefix(devicePath, wanted, flat);
        if (whole)
            flat = devicePath;
        flat.Flatten(kMarkFlatness);
        const std::size_t step = RunStep(flat.Points());
        if (step != 0 || whole)
            return step;
    }
}

// The start mark and the arrow that shows the direction of the cut, at the
// first step after which the outline has run kArrowDistance device units.
void DrawDirectionMarks(Canvas& canvas, const qm::Path& devicePath)
{
    const auto kinds = devicePath.Types();
    const bool curved = std::any_of(kinds.begin(), kinds.end(),
                                    [](std::uint8_t t) { return qm::PointKind(t) == qm::kPointBezier; });
    qm::Path flat;
    const std::size_t step = curved ? ArrowStep(devicePath, flat) : RunStep(devicePath.Points());
    if (step == 0)
        return;
    const auto p = curved ? flat.Points() : devicePath.Points();
    const auto sx = static_cast<float>(static_cast<int>(p[0].x)), sy = static_cast<float>(static_cast<int>(p[0].y));
    canvas.DrawRectangle({sx - 3.0f, sy - 3.0f, 7.0f, 7.0f}, {kBlack, 1.0f}, OpaqueArgb(kStartMarkFill));

    const qm::PointF from = p[step - 1], to = p[step];
    const qm::PointF tip{(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f};
    const double len = std::hypot(from.x - tip.x, from.y - tip.y);
    if (len == 0.0)
        return;
    const double ux = (from.x - tip.x) / len, uy = (from.y - tip.y) / len;
    const double back = 3.0 / std::tan(22.5 * std::numbers::pi / 180.0);
    const CanvasPen pen{OpaqueArgb(kArrowColor), 1.0f};
    for (double side : {1.0, -1.0}) {
        const qm::PointF wing{static_cast<float>(tip.x + back * ux - side * 3.0 * uy),
                              static_cast<float>(tip.y + back * uy + side * 3.0 * ux)};
        canvas.DrawLine(tip, wing, pen);
    }
}

} // namespace

void CShape::DrawLeadInOut(Canvas& canvas) const
{
    if (IsShown() == 0)
        return;
    const qm::Path device = CloneScaledPath();
    const qm::COLORREF color = IsSelected() != 0 ? kSelectedColor : GetColor();
    canvas.DrawPath(device, {OpaqueArgb(color), 1.0f});
    if (GetType() == SHAPE_IMAGE) // an image shows its rectangle only
        return;
    DrawDirectionMarks(canvas, device);
    if (Lead().Valid == 0)
        return;
    const WorkPathPlan plan = PlanWorkPaths(*this, static_cast<float>(kMarkFlatness * g_DrawScale));
    const CanvasPen pen{OpaqueArgb(kLeadColor), 1.0f};
    DrawPolyline(canvas, ToDevice(plan.leadIn), pen);
    DrawPolyline(canvas, ToDevice(plan.leadOut), pen);
}

void CShape::Draw(Canvas& canvas, int columns, double columnPitch, int rows, double rowPitch) const
{
    if (IsShown() == 0)
        return;
    DrawLeadInOut(canvas);
    const ArrayCopyPreview& copy = g_ArrayCopyPreview;
    const bool preview = IsSelected() != 0 && (std::abs(copy.columns) > 1 || std::abs(copy.rows) > 1);
    if (columns <= 1 && rows <= 1 && !preview)
        return; // no copies: the outline is all
    const qm::Path device = CloneScaledPath();
    const CanvasPen green{kArrayCopyColor, 1.0f};
    if (columns > 1 || rows > 1) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (r != 0 || c != 0)
                    canvas.DrawPath(Moved(device, c * columnPitch / g_DrawScale, -r * rowPitch / g_DrawScale), green);
    }
    if (!preview)
        return;
    const qm::RectF unit = GetParent() != nullptr ? GetParent()->GetBoundsF() : GetBoundsF();
    const double colPitch = unit.width + copy.xGap, rowPitchCopy = unit.height + copy.yGap;
    const int sx = copy.columns <= -1 ? -1 : 1, sy = copy.rows <= -1 ? -1 : 1;
    if (copy.blockOnly) {
        canvas.DrawPath(PreviewBlock(unit, copy, colPitch * sx, rowPitchCopy * sy), green);
        return;
    }
    for (int j = 0; j < std::abs(copy.rows); ++j)
        for (int i = 0; i < std::abs(copy.columns); ++i) {
            if (i == 0 && j == 0)
                continue;
            const double x = i * sx * colPitch + (j % 2 != 0 ? copy.rowShift : 0.0);
            const double y = -j * sy * rowPitchCopy + (i % 2 != 0 ? copy.columnShift : 0.0);
            canvas.DrawPath(Moved(device, x / g_DrawScale, y / g_DrawScale), green);
        }
}

void CShape::DrawPath(Canvas& canvas, double factor) const
{
    if (IsShown() == 0)
        return;
    qm::Path copy = GetPath();
    copy.Transform(qm::Matrix2D::Scaling(static_cast<float>(factor), static_cast<float>(factor)));
    canvas.DrawPath(copy, {OpaqueArgb(GetColor()), 1.0f});
}

void CShape::DrawNodeHandles(Canvas& canvas) const
{
    const qm::Path device = CloneScaledPath();
    const auto points = device.Points();
    const auto types = device.Types();
    int bezierRun = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool bezier = qm::PointKind(types[i]) == qm::kPointBezier;
        bezierRun = bezier ? bezierRun + 1 : 0;
        if (bezier && bezierRun % 3 != 0)
            continue;
        const auto x = static_cast<float>(static_cast<int>(points[i].x - 2.0f + 0.5f));
        const auto y = static_cast<float>(static_cast<int>(points[i].y - 2.0f + 0.5f));
        canvas.DrawRectangle({x, y, 4.0f, 4.0f}, {kBlack, 1.0f});
    }
}
