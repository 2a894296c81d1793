// Along a run where x and y never turn back, the segments' boxes come in
// order on both axes. So within a run, the boxes that meet a segment's box
// come right after it; against any box, the run's boxes that meet it form
// one stretch; and the run's boxes are already sorted by their left ends.
// Runs are swept by their own boxes, and only the stretches of two runs that
// meet the other run's box are compared, segment by segment.
#include "meeting_segments_p.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace offset_detail {

namespace {

struct Box {
    double x0, y0, x1, y1;
};

// All four sides are compared, with no early way out that the processor
// would have to guess.
bool Meet(const Box& a, const Box& b)
{
    return (a.x0 <= b.x1) & (b.x0 <= a.x1) & (a.y0 <= b.y1) & (b.y0 <= a.y1);
}

bool Finite(qm::PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// +1 growing, -1 shrinking, 0 equal.
int Direction(float from, float to) { return (to > from) - (to < from); }

// Segments [first, end) of one outline; dx and dy as Direction gives them,
// 0 while the run has not moved on that axis.
struct Run {
    int outline;
    int first;
    int end;
    int dx;
    int dy;
    bool shortStep; // some segment spans at most 3 margins on both axes
    Box box;
};

// A stretch [lo, hi) of a run's segments, read in order of their left ends.
struct Stretch {
    const Run* run;
    int lo;
    int hi;

    int Size() const { return hi - lo; }
    int Segment(int t) const { return run->dx >= 0 ? lo + t : hi - 1 - t; }
};

class PairSearch {
public:
    PairSearch(std::span<const std::vector<qm::PointF>> outlines, double margin, std::vector<SegmentPair>& pairs)
        : outlines_(outlines), margin_(margin), pairs_(pairs)
    {
    }

    void Find()
    {
        for (int o = 0; o < static_cast<int>(outlines_.size()); ++o)
            AddRuns(o);
        for (const Run& r : runs_)
            PairWithin(r);
        SweepRuns();
    }

private:
    Box SegmentBox(int outline, int k) const
    {
        const qm::PointF a = outlines_[outline][k], b = outlines_[outline][k + 1];
        return {std::min<double>(a.x, b.x), std::min<double>(a.y, b.y), std::max<double>(a.x, b.x) + margin_,
                std::max<double>(a.y, b.y) + margin_};
    }

    void AddRuns(int o)
    {
        const std::vector<qm::PointF>& p = outlines_[o];
        for (int k = 0; k + 1 < static_cast<int>(p.size());)
            k = Finite(p[k]) && Finite(p[k + 1]) ? AddRun(o, k) : k + 1;
    }

    // The longest run from segment `first` on, which has finite ends;
    // returns the run's end.
    int AddRun(int o, int first)
    {
        const std::vector<qm::PointF>& p = outlines_[o];
        const double shortStep = 3 * margin_;
        Run r{o, first, first, 0, 0, false, {}};
        for (int k = first; k + 1 < static_cast<int>(p.size()) && Finite(p[k + 1]); ++k) {
            const qm::PointF a = p[k], b = p[k + 1];
            const int sx = Direction(a.x, b.x), sy = Direction(a.y, b.y);
            if (sx * r.dx < 0 || sy * r.dy < 0)
                break;
            r.dx |= sx;
            r.dy |= sy;
            r.shortStep |= (std::fabs(static_cast<double>(b.x) - a.x) <= shortStep) &
                           (std::fabs(static_cast<double>(b.y) - a.y) <= shortStep);
            r.end = k + 1;
        }
        // Monotone on both axes: the ends span the run's box.
        const qm::PointF a = p[first], b = p[r.end];
        r.box = {std::min<double>(a.x, b.x), std::min<double>(a.y, b.y), std::max<double>(a.x, b.x) + margin_,
                 std::max<double>(a.y, b.y) + margin_};
        runs_.push_back(r);
        return r.end;
    }

    void Emit(int outlineA, int a, int outlineB, int b)
    {
        if (outlineA == outlineB && std::abs(a - b) < 2)
            return;
        if (outlineB < outlineA || (outlineB == outlineA && b < a))
            pairs_.push_back({{outlineB, b}, {outlineA, a}});
        else
            pairs_.push_back({{outlineA, a}, {outlineB, b}});
    }

    // Within a run, the boxes meeting segment k's box are those of the
    // segments right after it, up to the first that does not meet it. Where
    // segment k + 1 spans more than two margins on an axis, the run moves
    // on along that axis and segment k + 2's box lies beyond k's: so a run
    // without short segments has no such pairs.
    void PairWithin(const Run& r)
    {
        if (!r.shortStep)
            return;
        for (int k = r.first; k + 2 < r.end; ++k) {
            const Box a = SegmentBox(r.outline, k);
            for (int j = k + 2; j < r.end && Meet(a, SegmentBox(r.outline, j)); ++j)
                pairs_.push_back({{r.outline, k}, {r.outline, j}});
        }
    }

    // The runs in order of their boxes' left ends, each tried against those
    // whose left ends come before its right end.
    void SweepRuns()
    {
        std::vector<int> order(runs_.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return runs_[a].box.x0 < runs_[b].box.x0 || (runs_[a].box.x0 == runs_[b].box.x0 && a < b);
        });
        for (std::size_t at = 0; at < order.size(); ++at) {
            const Run& r = runs_[order[at]];
            for (std::size_t next = at + 1; next < order.size() && runs_[order[next]].box.x0 <= r.box.x1; ++next) {
                const Run& s = runs_[order[next]];
                if (Meet(r.box, s.box))
                    PairRuns(r, s);
            }
        }
    }

    // Along a run each side's comparison with a fixed box turns at most
    // once, so the segments whose boxes meet `o` form one stretch: those
    // past the turns from false to true and before the turns from true to
    // false, found by bisection.
    Stretch MeetingStretch(const Run& r, const Box& o) const
    {
        const auto reached = [&](int k) {
            const Box b = SegmentBox(r.outline, k);
            return (r.dx >= 0 ? o.x0 <= b.x1 : b.x0 <= o.x1) && (r.dy >= 0 ? o.y0 <= b.y1 : b.y0 <= o.y1);
        };
        const auto notPassed = [&](int k) {
            const Box b = SegmentBox(r.outline, k);
            return (r.dx >= 0 ? b.x0 <= o.x1 : o.x0 <= b.x1) && (r.dy >= 0 ? b.y0 <= o.y1 : o.y0 <= b.y1);
        };
        const int lo = FirstFailing(r.first, r.end, [&](int k) { return !reached(k); });
        return {&r, lo, FirstFailing(lo, r.end, notPassed)};
    }

    // The first k in [lo, hi) where `holds` fails; it holds before, fails after.
    template <typename Holds>
    static int FirstFailing(int lo, int hi, Holds holds)
    {
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (holds(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    // Where run b follows run a on one outline, the stretches both hold the
    // segments at the joint; they grow outwards from it.
    Stretch StretchBefore(const Run& a, const Box& o) const
    {
        int lo = a.end;
        while (lo > a.first && Meet(SegmentBox(a.outline, lo - 1), o))
            --lo;
        return {&a, lo, a.end};
    }
    Stretch StretchAfter(const Run& b, const Box& o) const
    {
        int hi = b.first;
        while (hi < b.end && Meet(SegmentBox(b.outline, hi), o))
            ++hi;
        return {&b, b.first, hi};
    }

    void PairRuns(const Run& a, const Run& b)
    {
        if (a.outline == b.outline && a.end == b.first)
            PairStretches(StretchBefore(a, b.box), StretchAfter(b, a.box));
        else if (a.outline == b.outline && b.end == a.first)
            PairStretches(StretchBefore(b, a.box), StretchAfter(a, b.box));
        else
            PairStretches(MeetingStretch(a, b.box), MeetingStretch(b, a.box));
    }

    // A merge of the two stretches by left ends: each segment is tried
    // against the other stretch's segments from the first not yet taken
    // whose left ends come before its right end.
    void PairStretches(const Stretch& a, const Stretch& b)
    {
        int ta = 0, tb = 0;
        while (ta < a.Size() && tb < b.Size()) {
            const int sa = a.Segment(ta), sb = b.Segment(tb);
            const Box boxA = SegmentBox(a.run->outline, sa), boxB = SegmentBox(b.run->outline, sb);
            if (boxA.x0 <= boxB.x0) {
                TryAgainst(a.run->outline, sa, boxA, b, tb);
                ++ta;
            } else {
                TryAgainst(b.run->outline, sb, boxB, a, ta);
                ++tb;
            }
        }
    }

    void TryAgainst(int outline, int segment, const Box& box, const Stretch& other, int from)
    {
        for (int t = from; t < other.Size(); ++t) {
            const int s = other.Segment(t);
            const Box b = SegmentBox(other.run->outline, s);
            if (!(b.x0 <= box.x1))
                return;
            if (Meet(box, b))
                Emit(outline, segment, other.run->outline, s);
        }
    }

    std::span<const std::vector<qm::PointF>> outlines_;
    double margin_;
    std::vector<SegmentPair>& pairs_;
    std::vector<Run> runs_;
};

} // namespace

void AppendMeetingSegments(std::span<const std::vector<qm::PointF>> outlines, double margin,
                           std::vector<SegmentPair>& pairs)
{
    PairSearch(outlines, margin, pairs).Find();
}

} // namespace offset_detail
