// The 2D path of a drawing object: float points with one type byte each,
// grouped into figures, with the status of the last failing call.
//
// Point-type byte: the low three bits give the kind (0 start of a figure,
// 1 line, 3 cubic Bezier); 0x80 closes the figure at that point, 0x20 marks a
// point, 0x10 is the dash-mode bit. Every flag a caller hands in is kept. The
// Bezier points of a figure come in threes (control, control, end) after an
// anchor point of the same figure.
//
// Figures: a new figure begins after construction, Reset and CloseFigure.
// Lines, Beziers and arcs join the last figure while it is open; their first
// point is joined to the figure's last point by a line, and is not stored
// again when it equals that point. Ellipses and rectangles are closed
// figures of their own.
//
// Status: every changing call returns a status; a call that fails changes
// nothing, stores its status (LastStatus) and processing goes on. Queries
// store InvalidParameter for non-finite arguments or a negative pen width.
//
// Text outlines (adding a string) are in path2d/text_path.h.
#pragma once

#include "path2d/geometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qm {

enum class PathStatus {
    Ok = 0,
    InvalidParameter,
    OutOfMemory,
};

enum class FillMode {
    Alternate, // even-odd rule
    Winding,   // non-zero rule
};

inline constexpr std::uint8_t kPointStart = 0x00;
inline constexpr std::uint8_t kPointLine = 0x01;
inline constexpr std::uint8_t kPointBezier = 0x03;
inline constexpr std::uint8_t kPointKindMask = 0x07;
inline constexpr std::uint8_t kPointDashMode = 0x10;
inline constexpr std::uint8_t kPointMarker = 0x20;
inline constexpr std::uint8_t kPointClose = 0x80;

inline constexpr std::uint8_t PointKind(std::uint8_t type) { return type & kPointKindMask; }
inline constexpr bool ClosesFigure(std::uint8_t type) { return (type & kPointClose) != 0; }

// One figure: points [first, first + count).
struct FigureSpan {
    std::size_t first = 0;
    std::size_t count = 0;
    bool closed = false;

    friend bool operator==(const FigureSpan&, const FigureSpan&) = default;
};

// Checks point and type arrays, e.g. as read from a file: equal lengths,
// finite coordinates, a start point first, only the kinds 0, 1 and 3, Bezier
// points in whole threes after an anchor of their figure, and close flags
// only on the last point of a figure. Empty arrays are valid.
PathStatus ValidatePathArrays(std::span<const PointF> points, std::span<const std::uint8_t> types);

class Path {
public:
    // Flatness is the largest distance of a flattened polyline from its curve.
    static constexpr float kDefaultFlatness = 0.25f;
    // Smaller (or non-finite) flatness values are raised to this.
    static constexpr float kMinFlatness = 1e-4f;

    explicit Path(FillMode mode = FillMode::Alternate) : fillMode_(mode) {}

    // Makes `out` a path of exactly these points and types (validated with
    // ValidatePathArrays), keeping its last status; on failure `out` is
    // left as it was and stores the status.
    static PathStatus FromArrays(std::span<const PointF> points, std::span<const std::uint8_t> types, Path& out,
                                 FillMode mode = FillMode::Alternate);
    // Makes `out` one open figure through the points (at least one, all
    // finite), as AddLines on an empty path would, taking over their
    // storage and keeping its fill mode and last status; on failure `out`
    // is left as it was and stores InvalidParameter.
    static PathStatus FromPolyline(std::vector<PointF>&& points, Path& out);

    std::size_t PointCount() const { return points_.size(); }
    bool IsEmpty() const { return points_.empty(); }
    std::span<const PointF> Points() const { return points_; }
    std::span<const std::uint8_t> Types() const { return types_; }
    std::vector<FigureSpan> Figures() const;
    FillMode GetFillMode() const { return fillMode_; }
    void SetFillMode(FillMode mode) { fillMode_ = mode; }

    // The box of the stored points (Bezier control points included); flatten
    // a copy first for the box of the curves. An empty path gives (0,0,0,0).
    RectF GetBounds() const;

    PathStatus LastStatus() const { return status_; }
    void ClearStatus() { status_ = PathStatus::Ok; }

    // Removes every point; the fill mode stays.
    void Reset();
    // Room for `more` points beyond the stored ones, and no more, so that
    // appending them all keeps the path just as large as it needs to be.
    PathStatus ReserveExactly(std::size_t more);

    PathStatus AddLine(float x1, float y1, float x2, float y2);
    // One point or more; a single point only joins or starts the figure.
    PathStatus AddLines(std::span<const PointF> points);
    PathStatus AddBezier(PointF p0, PointF p1, PointF p2, PointF p3);
    // 3k + 1 points, k >= 1.
    PathStatus AddBeziers(std::span<const PointF> points);
    // The arc of the ellipse inscribed in (x, y, w, h) from the ray at
    // startDeg through sweepDeg (positive: clockwise on screen, from +x
    // towards +y), |sweep| clamped to 360. Angles are those of rays from the
    // centre. Stored as cubic Beziers of at most 90 degrees of the ellipse's
    // parameter each; an arc that starts and ends on multiples of 90 degrees
    // begins and ends exactly on the box's edge midpoints. A zero sweep adds
    // its start point. w and h must be positive.
    PathStatus AddArc(float x, float y, float w, float h, float startDeg, float sweepDeg);
    // 13 points: start (x + w, y + h/2), four quarter cubics clockwise on
    // screen (through (x + w/2, y + h) first), closed.
    PathStatus AddEllipse(float x, float y, float w, float h);
    // (x, y), (x + w, y), (x + w, y + h), (x, y + h), closed.
    PathStatus AddRectangle(const RectF& rect);
    // Appends other's figures. With connect, when this path's last figure and
    // other's first figure are both open, other's first point becomes a line
    // point of this figure (kept even when it repeats the last point).
    PathStatus AddPath(const Path& other, bool connect);
    // Closes the last figure; nothing on an empty or already closed path.
    PathStatus CloseFigure();

    // Reverses the figure order and the point order in each figure. Each
    // figure's new first point becomes a start point, segment kinds travel
    // with their segments (Bezier triples stay triples), the close flag
    // moves to the figure's new last point; other flags stay on their points.
    PathStatus Reverse();
    PathStatus Transform(const Matrix2D& matrix);
    // Replaces every Bezier triple by line points lying on the curve whose
    // chords stray at most `flatness` from it. Lines are unchanged; the end
    // point's flags (close, marker) pass to the last line point; the control
    // points' flags are dropped.
    PathStatus Flatten(float flatness = kDefaultFlatness);
    // The points Flatten would leave, into `out`, the path unchanged; on
    // failure `out` is left as it was.
    PathStatus FlattenedPoints(float flatness, std::vector<PointF>& out) const;

    // Outline tests on the path flattened at `flatness`, as distance tests:
    // the band reaches half the pen width from every segment; closed figures
    // include their closing edge; open figures have flat ends.
    bool IsOutlineVisible(float x, float y, float penWidth, float flatness = kDefaultFlatness) const;
    // True when the band meets the rectangle (ends counted as round).
    bool OutlineMeetsRect(const RectF& rect, float penWidth, float flatness = kDefaultFlatness) const;
    // Point inside the fill (every figure taken as closed) by the fill mode.
    bool IsVisible(float x, float y, float flatness = kDefaultFlatness) const;

private:
    PathStatus Fail(PathStatus status) const;
    bool LastFigureOpen() const;
    void JoinOrStart(PointF p);
    // Room for `more` points to come, growing as appending one by one would.
    void Reserve(std::size_t more)
    {
        if (more >= 2 && points_.capacity() - points_.size() < more)
            Grow(more);
    }
    void Grow(std::size_t more);
    void Append(PointF p, std::uint8_t type);
    void Truncate(std::size_t count);

    std::vector<PointF> points_;
    std::vector<std::uint8_t> types_;
    FillMode fillMode_ = FillMode::Alternate;
    mutable PathStatus status_ = PathStatus::Ok;
};

} // namespace qm
