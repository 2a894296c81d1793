/*
 * Builds, checks and edits a path stored as two parallel arrays, points_ and types_, which must
 * keep equal lengths. Additions check their arguments first and then run inside Appending, which
 * cuts both arrays back if memory runs out. JoinOrStart decides whether new geometry continues the
 * open last figure or begins another, while closed shapes start their own. Reverse and Transform
 * build their result aside and swap it in, so a failure leaves the stored points alone. Fail
 * records errors in status_ without blocking later calls.
 */
#include "path2d/path.h"

#include "arc_p.h"
#include "finite_p.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace qm {

using detail::AllFinite;

namespace {

// True when the first figure of these types is closed: a close flag comes
// only on the last point of a figure, so with none at all it is open.
bool FirstFigureClosed(std::span<const std::uint8_t> types)
{
    // Combining all the flags settles the case without any close flag, and an empty span, before
    // looking for the figure's end. For types {0, 1, 0, 1 | kPointClose} the search stops at end
    // 2, and types[1] shows the first figure to be open.
    std::uint8_t flags = 0;
    for (std::uint8_t t : types)
        flags |= t;
    if (!ClosesFigure(flags))
        return false;
    std::size_t end = 1;
    while (end < types.size() && PointKind(types[end]) != kPointStart)
        ++end;
    return ClosesFigure(types[end - 1]);
}

bool Finite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Runs a change that only appends; on allocation failure the path is cut
// back to its old length.
template <class Change>
PathStatus Appending(std::vector<PointF>& pts, std::vector<std::uint8_t>& types, Change&& change)
{
    // One length serves both arrays because they are equal between calls. The change may have
    // grown one further than the other; shrinking both to old restores the match and needs no
    // memory.
    std::size_t old = pts.size();
    try {
        change();
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        pts.resize(old);
        types.resize(old);
        return PathStatus::OutOfMemory;
    }
}

} // namespace

PathStatus ValidatePathArrays(std::span<const PointF> points, std::span<const std::uint8_t> types)
{
    // Empty arrays of equal length pass and describe an empty path.
    if (points.size() != types.size() || !AllFinite(points))
        return PathStatus::InvalidParameter;
    std::size_t bezierRun = 0; // Bezier points since the last anchor
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::uint8_t kind = PointKind(types[i]);
        if (kind != kPointStart && kind != kPointLine && kind != kPointBezier)
            return PathStatus::InvalidParameter;
        // The first point must start a figure, and so must the point after a close flag.
        if ((i == 0 && kind != kPointStart) || (i > 0 && ClosesFigure(types[i - 1]) && kind != kPointStart))
            return PathStatus::InvalidParameter;
        if (kind == kPointBezier) {
            ++bezierRun;
        } else {
            // Bezier points come in threes after an anchor, so a run of 2 or 4 ended by a line or
            // start point is refused. The tests below apply the same rule at a close flag and at
            // the end of the array.
            if (bezierRun % 3 != 0)
                return PathStatus::InvalidParameter;
            bezierRun = 0;
        }
        if (ClosesFigure(types[i]) && bezierRun % 3 != 0)
            return PathStatus::InvalidParameter;
    }
    return bezierRun % 3 == 0 ? PathStatus::Ok : PathStatus::InvalidParameter;
}

PathStatus Path::FromArrays(std::span<const PointF> points, std::span<const std::uint8_t> types, Path& out,
                            FillMode mode)
{
    if (PathStatus s = ValidatePathArrays(points, types); s != PathStatus::Ok)
        return out.Fail(s);
    try {
        // The new path is built aside so that running out of memory leaves out's figures in place.
        // Its old status is carried over, because success must not erase an earlier failure; the
        // fill mode comes from the argument.
        Path made(mode);
        made.points_.assign(points.begin(), points.end());
        made.types_.assign(types.begin(), types.end());
        made.status_ = out.status_;
        out = std::move(made);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return out.Fail(PathStatus::OutOfMemory);
    }
}

PathStatus Path::Fail(PathStatus status) const
{
    // Ok never overwrites a stored failure, so results can be passed through here unconditionally.
    // The method is const because queries such as IsVisible also record bad arguments.
    if (status != PathStatus::Ok)
        status_ = status;
    return status;
}

std::vector<FigureSpan> Path::Figures() const
{
    std::vector<FigureSpan> figures;
    for (std::size_t i = 0; i < types_.size(); ++i) {
        if (i == 0 || PointKind(types_[i]) == kPointStart)
            figures.push_back({i, 0, false});
        ++figures.back().count;
        // Overwritten at each point, so the value that stays is that of the figure's last point.
        // Types {0, 1, 1 | kPointClose, 0, 1} give {0, 3, true} and {3, 2, false}.
        figures.back().closed = ClosesFigure(types_[i]);
    }
    return figures;
}

RectF Path::GetBounds() const
{
    if (points_.empty())
        return {};
    // Starting from the first point keeps the origin out of the box. Control points count too, so
    // the box can be larger than the curve itself.
    float minX = points_[0].x, maxX = minX, minY = points_[0].y, maxY = minY;
    for (PointF p : points_) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Path::Reset()
{
    // Only the figures go; the fill mode and the stored status stay.
    points_.clear();
    types_.clear();
}

bool Path::LastFigureOpen() const { return !types_.empty() && !ClosesFigure(types_.back()); }

void Path::Grow(std::size_t more)
{
    // Asking for at least twice the capacity keeps a series of small additions from reallocating
    // each time. With 10 points stored, capacity 10 and 3 more wanted, this reserves 20 rather
    // than 13.
    const std::size_t want = std::max(points_.size() + more, 2 * points_.capacity());
    points_.reserve(want);
    types_.reserve(want);
}

PathStatus Path::ReserveExactly(std::size_t more)
{
    try {
        points_.reserve(points_.size() + more);
        types_.reserve(types_.size() + more);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return Fail(PathStatus::OutOfMemory);
    }
}

void Path::Append(PointF p, std::uint8_t type)
{
    // If the second push fails the arrays differ in length, so callers run this inside Appending.
    points_.push_back(p);
    types_.push_back(type);
}

void Path::JoinOrStart(PointF p)
{
    // With the last figure ending at (1,0), a new start at (1,0) adds nothing, while (3,0) adds a
    // connecting line. The comparison is exact, with no tolerance.
    if (!LastFigureOpen())
        Append(p, kPointStart);
    else if (!(points_.back() == p))
        Append(p, kPointLine);
}

PathStatus Path::AddLine(float x1, float y1, float x2, float y2)
{
    if (!Finite({x1, y1, x2, y2}))
        return Fail(PathStatus::InvalidParameter);
    return Fail(Appending(points_, types_, [&] {
        JoinOrStart({x1, y1});
        // The end point is stored even when it equals the start, so a zero-length line is kept.
        Append({x2, y2}, kPointLine);
    }));
}

PathStatus Path::AddLines(std::span<const PointF> points)
{
    if (points.empty() || !AllFinite(points))
        return Fail(PathStatus::InvalidParameter);
    return Fail(Appending(points_, types_, [&] {
        Reserve(points.size());
        JoinOrStart(points[0]);
        points_.insert(points_.end(), points.begin() + 1, points.end());
        types_.insert(types_.end(), points.size() - 1, kPointLine);
    }));
}

PathStatus Path::AddBezier(PointF p0, PointF p1, PointF p2, PointF p3)
{
    const PointF pts[4] = {p0, p1, p2, p3};
    return AddBeziers(pts);
}

PathStatus Path::AddBeziers(std::span<const PointF> points)
{
    // One start point plus three per curve: 4, 7 and 10 points pass, while 5 fails because 4 % 3
    // is 1.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0 || !AllFinite(points))
        return Fail(PathStatus::InvalidParameter);
    return Fail(Appending(points_, types_, [&] {
        Reserve(points.size());
        JoinOrStart(points[0]);
        points_.insert(points_.end(), points.begin() + 1, points.end());
        types_.insert(types_.end(), points.size() - 1, kPointBezier);
    }));
}

PathStatus Path::AddArc(float x, float y, float w, float h, float startDeg, float sweepDeg)
{
    if (!Finite({x, y, w, h, startDeg, sweepDeg}) || !(w > 0.0f) || !(h > 0.0f))
        return Fail(PathStatus::InvalidParameter);
    return Fail(Appending(points_, types_, [&] {
        // The arc's points go straight behind the stored ones; its start
        // then joins the figure or starts one.
        const std::size_t at = points_.size();
        const bool join = LastFigureOpen();
        detail::AppendArcPoints(x, y, w, h, startDeg, sweepDeg, points_);
        const std::size_t added = points_.size() - at;
        // join implies a stored point, so at - 1 is valid. A 4-point arc starting on the last
        // point loses its start and adds 3 Bezier types; otherwise it adds 4 types, the first a
        // line or a start.
        if (join && points_[at - 1] == points_[at]) {
            points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(at));
            types_.insert(types_.end(), added - 1, kPointBezier);
            return;
        }
        types_.push_back(join ? kPointLine : kPointStart);
        types_.insert(types_.end(), added - 1, kPointBezier);
    }));
}

PathStatus Path::AddEllipse(float x, float y, float w, float h)
{
    if (!Finite({x, y, w, h}) || !(w > 0.0f) || !(h > 0.0f))
        return Fail(PathStatus::InvalidParameter);
    return Fail(Appending(points_, types_, [&] {
        std::vector<PointF> arc;
        detail::AppendArcPoints(x, y, w, h, 0.0, 360.0, arc);
        // An ellipse does not join: it starts a figure even when the last one is open, and that
        // one stays open.
        Append(arc[0], kPointStart);
        for (std::size_t i = 1; i < arc.size(); ++i)
            Append(arc[i], kPointBezier);
        types_.back() |= kPointClose;
    }));
}

PathStatus Path::AddRectangle(const RectF& r)
{
    if (!Finite({r.x, r.y, r.width, r.height}) || !(r.width > 0.0f) || !(r.height > 0.0f))
        return Fail(PathStatus::InvalidParameter);
    return Fail(Appending(points_, types_, [&] {
        Append({r.x, r.y}, kPointStart);
        Append({r.right(), r.y}, kPointLine);
        Append({r.right(), r.bottom()}, kPointLine);
        Append({r.x, r.bottom()}, kPointLine | kPointClose);
    }));
}

PathStatus Path::AddPath(const Path& other, bool connect)
{
    if (other.IsEmpty())
        return PathStatus::Ok;
    // Joining needs the request, an open last figure here and an open first figure in other. It is
    // decided before the append changes types_.
    const bool join = connect && LastFigureOpen() && !FirstFigureClosed(other.types_);
    // Adding a path to itself would insert a vector's own range into that vector, which is not
    // allowed, so a copy is read instead.
    const Path copy = &other == this ? other : Path();
    const Path& src = &other == this ? copy : other;
    return Fail(Appending(points_, types_, [&] {
        std::size_t at = points_.size();
        points_.insert(points_.end(), src.points_.begin(), src.points_.end());
        types_.insert(types_.end(), src.types_.begin(), src.types_.end());
        // Only the kind bits change from start to line; marker and other flags stay.
        if (join)
            types_[at] = static_cast<std::uint8_t>((types_[at] & ~kPointKindMask) | kPointLine);
    }));
}

PathStatus Path::CloseFigure()
{
    // Setting the flag again changes nothing, and an empty path is left empty.
    if (!types_.empty())
        types_.back() |= kPointClose;
    return PathStatus::Ok;
}

PathStatus Path::Reverse()
{
    try {
        std::vector<PointF> pts;
        std::vector<std::uint8_t> types;
        pts.reserve(points_.size());
        types.reserve(types_.size());
        const std::vector<FigureSpan> figures = Figures();
        for (auto f = figures.rbegin(); f != figures.rend(); ++f) {
            for (std::size_t j = 0; j < f->count; ++j) {
                // from runs back from the figure's last point. For j > 0, from + 1 is still in the
                // same figure, so {0, B, B, B, 1} becomes {0, 1, B, B, B}, with B a Bezier point.
                std::size_t from = f->first + f->count - 1 - j; // this point
                // The segment into the new point j is the old segment out of it.
                std::uint8_t kind = j == 0 ? kPointStart : PointKind(types_[from + 1]);
                // Other flags travel with their point, but the close flag must sit on the new last
                // point and is set again after the loop.
                std::uint8_t flags = types_[from] & ~(kPointKindMask | kPointClose);
                pts.push_back(points_[from]);
                types.push_back(static_cast<std::uint8_t>(kind | flags));
            }
            if (f->closed)
                types.back() |= kPointClose;
        }
        points_.swap(pts);
        types_.swap(types);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return Fail(PathStatus::OutOfMemory);
    }
}

PathStatus Path::Transform(const Matrix2D& matrix)
{
    if (!matrix.IsFinite())
        return Fail(PathStatus::InvalidParameter);
    try {
        std::vector<PointF> pts(points_.size());
        std::transform(points_.begin(), points_.end(), pts.begin(), [&](PointF p) { return matrix.Apply(p); });
        // Finite input can still overflow under a large scale, so the results are checked before
        // the swap.
        if (!AllFinite(pts))
            return Fail(PathStatus::InvalidParameter);
        points_.swap(pts);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return Fail(PathStatus::OutOfMemory);
    }
}

} // namespace qm
