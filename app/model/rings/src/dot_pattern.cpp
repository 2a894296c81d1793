// Dot pattern of engraving: scan lines are cut against a grid of circular
// dots of radius r and pitch P = 2r + gap, every odd row shifted by P/2.
#include "ring_p.h"
#include "rings/path_ring.h"

#include <cmath>
#include <cstdint>

using qm::rings::forEach;
using qm::rings::linkAtTail;

namespace {

// Below this pitch (mm) the grid is treated as disabled: a line would be cut
// into more pieces than any machine can engrave.
constexpr double kMinPitch = 0.001;
// Quotients at or beyond this magnitude cannot be held exactly as whole
// numbers; lines that far out are treated as missing every dot row.
constexpr double kIndexLimit = 4.0e15;

struct Grid {
    double radius;
    double pitch; // P = 2r + gap
    double reach; // L = r + gap
};

bool usableGrid(double radius, double gap, double offset, double pitch)
{
    return std::isfinite(radius) && std::isfinite(gap) && std::isfinite(offset) && std::isfinite(pitch) &&
           radius > 0.0 && pitch >= kMinPitch;
}

// Splits v into a whole number of pitches q and the rest; false when v
// cannot be indexed (not finite or too far out).
bool splitByPitch(double v, double pitch, std::int64_t* q, double* rest)
{
    const double t = std::trunc(v / pitch);
    if (!(std::fabs(t) < kIndexLimit))
        return false;
    *q = static_cast<std::int64_t>(t);
    *rest = v - t * pitch;
    return true;
}

// Row number and offset from the row centre of a line at row offset u.
bool rowOf(double u, const Grid& g, std::int64_t* n, double* rest)
{
    if (!splitByPitch(u, g.pitch, n, rest))
        return false;
    if (*rest > g.reach) {
        *rest -= g.pitch;
        ++*n;
    } else if (*rest < -g.reach) {
        *rest += g.pitch;
        --*n;
    }
    return true;
}

// Index of the dot that governs position v along a row (v measured from the
// row's shift).
bool dotIndex(double v, const Grid& g, std::int64_t* k)
{
    double rest = 0.0;
    if (!splitByPitch(v, g.pitch, k, &rest))
        return false;
    if (rest >= g.reach)
        ++*k;
    else if (rest <= -g.reach)
        --*k;
    return true;
}

class LineCutter {
public:
    LineCutter(const Grid& grid, bool keepInside, double offset) : grid_(grid), keepInside_(keepInside), offset_(offset) {}

    // Appends the pieces of `line` to `out`; `rowOrigin` is the y of row 0.
    void cut(const PathSegment& line, double rowOrigin, PathSegment** out) const
    {
        const double x0 = line.startX;
        const double x1 = line.endX;
        std::int64_t n = 0;
        double u = 0.0;
        const bool placed = std::isfinite(x0) && std::isfinite(x1) && rowOf(line.startY - rowOrigin, grid_, &n, &u);
        if (!placed || u >= grid_.radius || u <= -grid_.radius) {
            if (!keepInside_)
                emit(line, x0, x1, out);
            return;
        }
        double shift = (n & 1) != 0 ? grid_.pitch / 2.0 : 0.0;
        if ((offset_ >= 0.0 && x0 < x1) || (offset_ < 0.0 && x0 > x1))
            shift += offset_;
        std::int64_t first = 0;
        std::int64_t last = 0;
        if (!dotIndex(x0 - shift, grid_, &first) || !dotIndex(x1 - shift, grid_, &last)) {
            if (!keepInside_)
                emit(line, x0, x1, out);
            return;
        }
        const double halfChord = std::sqrt(grid_.radius * grid_.radius - u * u);
        visit(line, shift, halfChord, first, last, out);
    }

private:
    // Walks the dots from `first` to `last` in the line's direction. With
    // d = +1 or -1, "a before b" along the line is d*a < d*b.
    void visit(const PathSegment& line, double shift, double w, std::int64_t first, std::int64_t last,
               PathSegment** out) const
    {
        const double x0 = line.startX;
        const double x1 = line.endX;
        const std::int64_t d = x1 >= x0 ? 1 : -1;
        const double dd = static_cast<double>(d);
        auto before = [dd](double a, double b) { return dd * a < dd * b; };
        double c = x0;
        bool finished = false;
        for (std::int64_t k = first; d * k <= d * last; k += d) {
            const double centre = shift + static_cast<double>(k) * grid_.pitch;
            const double nearEnd = centre - dd * w;
            const double farEnd = centre + dd * w;
            if (!before(c, farEnd))
                continue;
            if (!before(nearEnd, x1))
                break;
            if (keepInside_) {
                emit(line, before(nearEnd, c) ? c : nearEnd, before(farEnd, x1) ? farEnd : x1, out);
                if (!before(farEnd, x1)) {
                    finished = true;
                    break;
                }
            } else if (!before(nearEnd, c)) {
                // A gap of no length would come out as a point: skip it.
                if (before(c, nearEnd))
                    emit(line, c, nearEnd, out);
                if (!before(farEnd, x1)) {
                    finished = true;
                    break;
                }
            }
            c = farEnd;
        }
        if (!keepInside_ && !finished && before(c, x1))
            emit(line, c, x1, out);
    }

    static void emit(const PathSegment& line, double from, double to, PathSegment** out)
    {
        auto* piece = new PathSegment(line);
        piece->startX = from;
        piece->endX = to;
        linkAtTail(out, piece);
    }

    Grid grid_;
    bool keepInside_;
    double offset_;
};

// The copy of `object` with its segments replaced by their cut, or null when
// nothing of them remains.
PathObject* cutObject(const PathObject& object, const LineCutter& cutter)
{
    auto* copy = new PathObject(object);
    copy->segments = nullptr;
    copy->prev = copy;
    copy->next = copy;
    try {
        if (object.segments != nullptr) {
            const double rowOrigin = object.segments->startY;
            forEach(object.segments,
                    [&](const PathSegment* line) { cutter.cut(*line, rowOrigin, &copy->segments); });
        }
    } catch (...) {
        FreePathObjects(copy);
        throw;
    }
    if (copy->segments == nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace

void ApplyDotPattern(const PathObject* source, PathObject** result, bool enable, bool keepInside, double radius,
                     double gap, double offset)
{
    const double pitch = 2.0 * radius + gap;
    if (!enable || !usableGrid(radius, gap, offset, pitch)) {
        CopyPathObjects(source, result);
        return;
    }
    const LineCutter cutter({radius, pitch, radius + gap}, keepInside, offset);
    PathObject* out = nullptr;
    try {
        forEach(source, [&](const PathObject* object) {
            if (PathObject* copy = cutObject(*object, cutter))
                linkAtTail(&out, copy);
        });
    } catch (...) {
        FreePathObjects(out);
        throw;
    }
    *result = out;
}
