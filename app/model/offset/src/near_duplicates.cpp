#include "offset/crossings.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// hypot(dx, dy) < limit, with squared lengths deciding the clear cases.
class Shorter {
public:
    explicit Shorter(double limit)
        : limit_(limit), below_(limit * limit * (1 - 1e-9)), above_(limit * limit * (1 + 1e-9))
    {
    }

    bool operator()(double dx, double dy) const
    {
        const double d2 = dx * dx + dy * dy;
        if (d2 < below_)
            return true;
        if (d2 > above_)
            return false;
        return std::hypot(dx, dy) < limit_;
    }

    // Squared lengths above this are plainly not shorter.
    double Above() const { return above_; }

private:
    double limit_, below_, above_;
};

// True when the step from a to b is plainly not shorter than the limit.
bool PlainlyLong(const Shorter& near, qm::PointF a, qm::PointF b)
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return dx * dx + dy * dy > near.Above();
}

// True when point i is near the point before it.
bool NearStep(const std::vector<qm::PointF>& points, const Shorter& near, std::size_t i)
{
    return near(static_cast<double>(points[i].x) - points[i - 1].x, static_cast<double>(points[i].y) - points[i - 1].y);
}

// The first point from `from` on that is near the point before it, short
// of the last point; n - 1 when there is none.
std::size_t FirstNearFrom(const std::vector<qm::PointF>& points, const Shorter& near, std::size_t from)
{
    const std::size_t last = points.size() - 1;
    for (std::size_t i = from; i < last; ++i)
        if (NearStep(points, near, i))
            return i;
    return last;
}

#if defined(__SSE2__)
// FirstNearFrom(points, near, 1), two steps at a time: a pair of steps that
// are not both plainly long is decided step by step.
std::size_t FirstNear(const std::vector<qm::PointF>& points, const Shorter& near)
{
    const std::size_t last = points.size() - 1;
    const float* p = reinterpret_cast<const float*>(points.data());
    const __m128d above = _mm_set1_pd(near.Above());
    std::size_t i = 1;
    for (; i + 1 < last; i += 2) {
        // Points i - 1 and i, and points i and i + 1, as x pairs and y pairs.
        const __m128 a = _mm_loadu_ps(p + 2 * (i - 1)), b = _mm_loadu_ps(p + 2 * i);
        const __m128 as = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 2, 0)), bs = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128d dx = _mm_sub_pd(_mm_cvtps_pd(bs), _mm_cvtps_pd(as));
        const __m128d dy = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(bs, bs)), _mm_cvtps_pd(_mm_movehl_ps(as, as)));
        const __m128d d2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        if (_mm_movemask_pd(_mm_cmpgt_pd(d2, above)) == 3)
            continue;
        if (NearStep(points, near, i))
            return i;
        if (NearStep(points, near, i + 1))
            return i + 1;
    }
    return FirstNearFrom(points, near, i);
}
#else
std::size_t FirstNear(const std::vector<qm::PointF>& points, const Shorter& near)
{
    return FirstNearFrom(points, near, 1);
}
#endif

} // namespace

void RemoveNearDuplicates(std::vector<qm::PointF>& points, double limit)
{
    const std::size_t n = points.size();
    if (n < 3)
        return;
    const Shorter near(limit);
    // A removal moves the next point into the tested place; that point is
    // not tested in turn. The points before the first removal stay where
    // they are.
    std::size_t i = FirstNear(points, near);
    std::size_t kept = i;
    while (i < n) {
        // Two points at a time while both steps are plainly long: from the
        // last kept point to point i, and on to point i + 1.
        if (i + 1 < n && PlainlyLong(near, points[kept - 1], points[i]) && PlainlyLong(near, points[i], points[i + 1])) {
            points[kept++] = points[i];
            points[kept++] = points[i + 1];
            i += 2;
            continue;
        }
        const qm::PointF before = points[kept - 1];
        const double dx = static_cast<double>(points[i].x) - before.x, dy = static_cast<double>(points[i].y) - before.y;
        if (i != n - 1 && near(dx, dy)) {
            if (i + 1 < n)
                points[kept++] = points[i + 1];
            i += 2;
        } else {
            points[kept++] = points[i];
            i += 1;
        }
    }
    points.resize(kept);
}
