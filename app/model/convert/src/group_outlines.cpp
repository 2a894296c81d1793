#include "group_outlines_p.h"

#include "convert/import_vectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace convert_detail {

namespace {

qm::PointF Flip(double x, double y) { return {static_cast<float>(x), static_cast<float>(-y)}; }

bool Near(qm::PointF a, qm::PointF b)
{
    return std::fabs(a.x - b.x) < kImportJoinTolerance && std::fabs(a.y - b.y) < kImportJoinTolerance;
}

// The box of a kind 2 or 4 segment in drawing coordinates.
struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    qm::PointF Centre() const { return {x + w / 2.0f, y + h / 2.0f}; }
    bool Usable() const { return w > 0.0f && h > 0.0f && std::isfinite(x + y + w + h); }
};

Box SegmentBox(const PathSegment& s)
{
    const double left = std::min(s.startX, s.endX);
    const double top = std::max(s.startY, s.endY);
    return {static_cast<float>(left), static_cast<float>(-top), static_cast<float>(std::fabs(s.endX - s.startX)),
            static_cast<float>(std::fabs(s.endY - s.startY))};
}

void Turn(qm::Path& path, double rotation, const Box& box)
{
    if (rotation == 0.0 || !std::isfinite(rotation))
        return;
    const qm::PointF c = box.Centre();
    path.Transform(qm::Matrix2D::RotationAt(static_cast<float>(rotation), c.x, c.y));
}

// The ray angle (degrees) of the point at parameter `t` (degrees) of an
// ellipse with half axes a and b, counted on as t is: it stays within a
// quarter turn of t.
double RayAngle(double t, double a, double b)
{
    constexpr double kDeg = std::numbers::pi / 180.0;
    const double ray = std::atan2(b * std::sin(t * kDeg), a * std::cos(t * kDeg)) / kDeg;
    const double turns = std::round((t - ray) / 360.0);
    return ray + 360.0 * turns;
}

} // namespace

void GroupOutlines::Add(const PathObject& object)
{
    if (object.segments == nullptr)
        return;
    switch (object.kind) {
    case PATH_BEZIER:
        AddBezier(object);
        break;
    case PATH_ELLIPSE:
        AddEllipse(object);
        break;
    case PATH_ARC:
        AddArc(object);
        break;
    default:
        AddPolyline(object);
        break;
    }
}

std::vector<qm::Path> GroupOutlines::Take()
{
    std::erase_if(outlines_, [](const qm::Path& p) { return p.PointCount() < 2; });
    open_ = false;
    return std::move(outlines_);
}

bool GroupOutlines::Continues(qm::PointF start) const { return open_ && Near(start, end_); }

qm::Path& GroupOutlines::Begin(qm::PointF start)
{
    outlines_.emplace_back();
    open_ = true;
    figurePoints_ = 0;
    start_ = start;
    return outlines_.back();
}

void GroupOutlines::AddPiece(qm::Path piece)
{
    outlines_.push_back(std::move(piece));
    open_ = false;
}

void GroupOutlines::AppendBeziers(bool continuing)
{
    qm::Path& path = outlines_.back();
    path.AddBeziers(points_);
    figurePoints_ += points_.size() - (continuing ? 1 : 0);
    end_ = points_.back();
    if (Near(end_, start_)) {
        path.CloseFigure();
        open_ = false;
    }
}

// Every segment with length becomes a line; the outline closes when the
// last end comes back to the figure's start, the closing line taking the
// last segment's place.
void GroupOutlines::AddPolyline(const PathObject& object)
{
    const PathSegment* head = object.segments;
    const qm::PointF first = Flip(head->startX, head->startY);
    const bool continuing = Continues(first);
    points_.assign(1, continuing ? end_ : first);
    const PathSegment* s = head;
    do {
        const qm::PointF e = Flip(s->endX, s->endY);
        if (!(e == points_.back()))
            points_.push_back(e);
        s = s->next;
    } while (s != head);
    end_ = points_.back();
    if (!continuing) {
        if (points_.size() < 2) {
            open_ = false;
            return;
        }
        Begin(first);
    }
    const std::size_t before = continuing ? figurePoints_ - 1 : 0;
    bool closes = Near(points_.back(), start_) && points_.size() > 1 && before + points_.size() - 1 >= 2;
    if (closes)
        points_.pop_back();
    qm::Path& path = outlines_.back();
    path.AddLines(points_);
    figurePoints_ = before + points_.size();
    if (closes) {
        path.CloseFigure();
        open_ = false;
    }
}

// Segments in threes are the control points and end of one cubic each; one
// or two left over are ignored. The outline closes when the last cubic ends
// at the figure's start.
void GroupOutlines::AddBezier(const PathObject& object)
{
    const PathSegment* head = object.segments;
    const qm::PointF first = Flip(head->startX, head->startY);
    const bool continuing = Continues(first);
    points_.assign(1, continuing ? end_ : first);
    const PathSegment* s = head;
    do {
        const PathSegment* c1 = s;
        const PathSegment* c2 = c1->next;
        const PathSegment* e = c2->next;
        if (c2 == head || e == head)
            break;
        points_.push_back(Flip(c1->endX, c1->endY));
        points_.push_back(Flip(c2->endX, c2->endY));
        points_.push_back(Flip(e->endX, e->endY));
        s = e->next;
    } while (s != head);
    if (points_.size() < 4) {
        if (!continuing)
            open_ = false;
        end_ = points_.back();
        return;
    }
    if (!continuing)
        Begin(first);
    AppendBeziers(continuing);
}

// The arc of the segment's box from its start angle through its sweep,
// turned by the object's rotation about the box centre. It continues the
// open outline when it starts near its end, moved to start there exactly;
// otherwise it begins a new outline. Like the other kinds it closes the
// outline when it ends at the figure's start.
void GroupOutlines::AddArc(const PathObject& object)
{
    const PathSegment& s = *object.segments;
    const Box box = SegmentBox(s);
    if (!box.Usable())
        return;
    qm::Path arc;
    if (arc.AddArc(box.x, box.y, box.w, box.h, static_cast<float>(s.startAngle), static_cast<float>(s.sweep)) !=
        qm::PathStatus::Ok)
        return;
    Turn(arc, object.rotation, box);
    AddCurve(arc);
}

// It continues the open outline when it starts near its end, moved to start
// there exactly; otherwise it begins a new outline.
void GroupOutlines::AddCurve(const qm::Path& curve)
{
    if (curve.PointCount() < 4)
        return;
    points_.assign(curve.Points().begin(), curve.Points().end());
    const bool continuing = Continues(points_.front());
    if (continuing)
        points_.front() = end_;
    else
        Begin(points_.front());
    AppendBeziers(continuing);
}

// A full ellipse of the segment's box, or the part of it from the start
// parameter through the sweep (both in degrees, as parameters of the
// unturned ellipse in drawing orientation), turned by the object's rotation
// about the box centre. A full ellipse stands alone and leaves no outline
// open; a part continues and closes outlines as an arc does.
void GroupOutlines::AddEllipse(const PathObject& object)
{
    const PathSegment& s = *object.segments;
    const Box box = SegmentBox(s);
    if (!box.Usable())
        return;
    qm::Path piece;
    const bool full = s.sweep == 0.0 || std::fabs(s.sweep) >= 360.0 || !std::isfinite(s.sweep);
    if (full) {
        piece.AddEllipse(box.x, box.y, box.w, box.h);
    } else {
        const double a = box.w / 2.0;
        const double b = box.h / 2.0;
        const double from = RayAngle(s.startAngle, a, b);
        const double to = RayAngle(s.startAngle + s.sweep, a, b);
        piece.AddArc(box.x, box.y, box.w, box.h, static_cast<float>(from), static_cast<float>(to - from));
        Turn(piece, object.rotation, box);
        AddCurve(piece);
        return;
    }
    Turn(piece, object.rotation, box);
    AddPiece(std::move(piece));
}

} // namespace convert_detail
