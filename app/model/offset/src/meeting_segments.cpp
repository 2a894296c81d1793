// Along a run where x and y never turn back, the segments' boxes come in
// order on both axes. So within a run, the boxes that meet a segment's box
// come right after it; against any box, the run's boxes that meet it form
// one stretch; and the run's boxes are already sorted by their left ends.
// Runs are swept by their own boxes, and only the stretches of two runs that
// meet the other run's box are compared, segment by segment.
#include "meeting_segments_p.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace offset_detail {

namespace {

// A segment's box, its right and lower sides stored negated, so that all
// four sides of a box are compared with another's the same way round.
struct Box {
    double x0, y0, negX1, negY1;
};

// What each side of a box must not exceed for the box to meet box b: b's
// right and lower sides, then b's left and upper sides negated. Negation is
// exact, so b.x0 <= a.x1 is -a.x1 <= -b.x0 to the last bit.
struct Reach {
    double x1, y1, negX0, negY0;
};

Reach ReachOf(const Box& b) { return {-b.negX1, -b.negY1, -b.x0, -b.y0}; }

// The four comparisons of b's sides with a reach: bit 0, b.x0 <= r.x1;
// bit 1, b.y0 <= r.y1; bit 2, r.x0 <= b.x1; bit 3, r.y0 <= b.y1.
unsigned Sides(const Box& b, const Reach& r)
{
#if defined(__SSE2__)
    const __m128d starts = _mm_cmple_pd(_mm_loadu_pd(&b.x0), _mm_loadu_pd(&r.x1));
    const __m128d ends = _mm_cmple_pd(_mm_loadu_pd(&b.negX1), _mm_loadu_pd(&r.negX0));
    return static_cast<unsigned>(_mm_movemask_pd(starts) | _mm_movemask_pd(ends) << 2);
#else
    return static_cast<unsigned>(b.x0 <= r.x1) | static_cast<unsigned>(b.y0 <= r.y1) << 1 |
           static_cast<unsigned>(b.negX1 <= r.negX0) << 2 | static_cast<unsigned>(b.negY1 <= r.negY0) << 3;
#endif
}

// All four sides are compared, with no early way out that the processor
// would have to guess.
bool Meet(const Box& b, const Reach& r) { return Sides(b, r) == 15; }

// Of `count` boxes, how many lack one of the sides `reached`, and how many
// have all the sides `notPassed`, the sides of the run's directions below.
struct SideCounts {
    int notReached;
    int notPassed;
};

// By the four comparisons of a box (bits 0 to 3) and the directions of its
// run (bit 4: x shrinks, bit 5: y shrinks): 1 where a side still to be
// reached fails, plus 256 where both sides that can be passed hold.
constexpr auto kSideCount = [] {
    std::array<std::uint16_t, 64> counts{};
    for (unsigned i = 0; i < 64; ++i) {
        const unsigned sides = i & 15;
        const unsigned reached = (i & 16 ? 1u : 4u) | (i & 32 ? 2u : 8u);
        const unsigned notPassed = 15u ^ reached;
        counts[i] = static_cast<std::uint16_t>(((sides & reached) != reached) | ((sides & notPassed) == notPassed) << 8);
    }
    return counts;
}();

// The sides a run's box must reach, by its directions as for kSideCount.
unsigned ReachedSides(unsigned directions) { return (directions & 1 ? 1u : 4u) | (directions & 2 ? 2u : 8u); }

// Both counts for up to 255 boxes of a run with these directions.
using SideCounter = SideCounts (*)(const Box* boxes, int count, const Reach& reach, unsigned directions);

SideCounts Unpack(unsigned packed) { return {static_cast<int>(packed & 255), static_cast<int>(packed >> 8)}; }

SideCounts CountSides(const Box* boxes, int count, const Reach& reach, unsigned directions)
{
    const std::uint16_t* counts = kSideCount.data() + (directions << 4);
    unsigned packed = 0;
    for (int k = 0; k < count; ++k)
        packed += counts[Sides(boxes[k], reach)];
    return Unpack(packed);
}

#if defined(__x86_64__)
// CountSides with the four comparisons of a box in one instruction. Only for
// processors with AVX.
__attribute__((target("avx"))) SideCounts CountSidesAvx(const Box* boxes, int count, const Reach& reach,
                                                        unsigned directions)
{
    const std::uint16_t* counts = kSideCount.data() + (directions << 4);
    const __m256d r = _mm256_loadu_pd(&reach.x1);
    unsigned packed = 0;
    for (int k = 0; k < count; ++k)
        packed += counts[_mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(&boxes[k].x0), r, _CMP_LE_OS))];
    return Unpack(packed);
}
#endif

// The widest side counter this processor runs, when asked for.
SideCounter ChooseSideCounter(PairSearchRoom::Lanes lanes)
{
    if (lanes != PairSearchRoom::Lanes::kWidest)
        return CountSides;
#if defined(__x86_64__)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        return CountSidesAvx;
#endif
    return CountSides;
}

bool Finite(qm::PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// How a segment steps: the axes it grows and shrinks on, and whether it is
// short (at most 3 margins on both axes).
enum Step : std::uint8_t {
    kGrowsX = 1,
    kShrinksX = 2,
    kGrowsY = 4,
    kShrinksY = 8,
    kShort = 16,
};

// kGrowsX for a positive difference, kShrinksX for a negative one, 0 for
// zero (of either sign): read from the sign bit.
unsigned Direction(float d)
{
    const auto bits = std::bit_cast<std::uint32_t>(d);
    return static_cast<unsigned>((bits << 1) != 0) << (bits >> 31);
}

// The step of a segment with an end that is not finite.
constexpr std::uint8_t kNotFinite = 0x80;

// By the step of a finite segment, the directions opposite to its own: a
// later step in one of them turns back on an axis that this one moved along.
constexpr auto kOpposite = [] {
    std::array<std::uint8_t, 32> opposite{};
    for (unsigned i = 0; i < 32; ++i)
        opposite[i] = static_cast<std::uint8_t>(((i & (kGrowsX | kGrowsY)) << 1) | ((i & (kShrinksX | kShrinksY)) >> 1));
    return opposite;
}();

// The step of the segment from a to b, its box written to `box`. A float
// difference keeps the sign of the exact one, and comes within a float
// rounding of its size: so the steps' directions are exact, and every
// segment spanning at most two margins on both axes counts as short.
std::uint8_t SegmentStep(qm::PointF a, qm::PointF b, double margin, float shortStep, Box& box)
{
    if (!Finite(a) || !Finite(b))
        return kNotFinite;
    const float dx = b.x - a.x, dy = b.y - a.y;
    box = {std::min(a.x, b.x), std::min(a.y, b.y), -(std::max(a.x, b.x) + margin), -(std::max(a.y, b.y) + margin)};
    const bool isShort = std::max(std::fabs(dx), std::fabs(dy)) <= shortStep;
    return static_cast<std::uint8_t>(Direction(dx) | Direction(dy) << 2 | isShort << 4);
}

#if defined(__SSE2__)
// The step for bits 0 and 1 (x and y) of: a difference above zero, below
// zero, and at most the short step in size; bits 2 and 3, then 4 and 5.
constexpr auto kStepOfSigns = [] {
    std::array<std::uint8_t, 64> steps{};
    for (unsigned i = 0; i < 64; ++i) {
        const unsigned grows = i & 3, shrinks = i >> 2 & 3, small = i >> 4;
        steps[i] = static_cast<std::uint8_t>((grows & 1 ? kGrowsX : 0) | (shrinks & 1 ? kShrinksX : 0) |
                                             (grows & 2 ? kGrowsY : 0) | (shrinks & 2 ? kShrinksY : 0) |
                                             (small == 3 ? kShort : 0));
    }
    return steps;
}();

// SegmentStep for segments k and k + 1 at once, lane by lane: false when a
// point is not finite. Minimum and maximum take their operands as std::min
// and std::max do; between finite ends, a difference is above zero where
// its sign bit is clear and it is not zero.
bool SegmentStepPair(const qm::PointF* pts, double margin, float shortStep, Box* boxes, std::uint8_t* steps)
{
    const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(pts));
    const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(pts + 1));
    const __m128 abs = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
    const __m128 finite = _mm_and_ps(_mm_cmple_ps(_mm_and_ps(a, abs), largest), _mm_cmple_ps(_mm_and_ps(b, abs), largest));
    if (_mm_movemask_ps(finite) != 0xf)
        return false;
    const __m128 lo = _mm_min_ps(b, a), hi = _mm_max_ps(b, a);
    const __m128d m = _mm_set1_pd(margin), sign = _mm_set1_pd(-0.0);
    _mm_storeu_pd(&boxes[0].x0, _mm_cvtps_pd(lo));
    _mm_storeu_pd(&boxes[0].negX1, _mm_xor_pd(_mm_add_pd(_mm_cvtps_pd(hi), m), sign));
    _mm_storeu_pd(&boxes[1].x0, _mm_cvtps_pd(_mm_movehl_ps(lo, lo)));
    _mm_storeu_pd(&boxes[1].negX1, _mm_xor_pd(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(hi, hi)), m), sign));
    const __m128 d = _mm_sub_ps(b, a);
    const unsigned grows = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(d, _mm_setzero_ps())));
    const unsigned shrinks = static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(d, _mm_setzero_ps())));
    const unsigned small = static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(_mm_and_ps(d, abs), _mm_set1_ps(shortStep))));
    steps[0] = kStepOfSigns[(grows & 3) | (shrinks & 3) << 2 | (small & 3) << 4];
    steps[1] = kStepOfSigns[grows >> 2 | (shrinks >> 2) << 2 | (small >> 2) << 4];
    return true;
}
#endif

// The steps and boxes of the `count` segments of the polyline `pts`.
void FillSteps(const qm::PointF* pts, int count, double margin, Box* boxes, std::uint8_t* steps)
{
    const float shortStep = static_cast<float>(3 * margin);
    int k = 0;
#if defined(__SSE2__)
    for (; k + 2 <= count; k += 2)
        if (!SegmentStepPair(pts + k, margin, shortStep, boxes + k, steps + k)) {
            steps[k] = SegmentStep(pts[k], pts[k + 1], margin, shortStep, boxes[k]);
            steps[k + 1] = SegmentStep(pts[k + 1], pts[k + 2], margin, shortStep, boxes[k + 1]);
        }
#endif
    for (; k < count; ++k)
        steps[k] = SegmentStep(pts[k], pts[k + 1], margin, shortStep, boxes[k]);
}

// Segments [first, end) of one outline, whose segment k's box is at
// base + k. dx and dy: +1 growing, -1 shrinking, 0 still.
struct Run {
    int outline;
    int base;
    int first;
    int end;
    int dx;
    int dy;
    bool shortStep;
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

} // namespace

struct PairSearchRoom::Buffers {
    std::unique_ptr<Box[]> boxes; // of every segment, outline by outline
    std::size_t boxCount = 0;
    std::vector<Run> runs;
    std::vector<std::uint8_t> steps; // of one outline's segments
};

PairSearchRoom::PairSearchRoom(Lanes lanes) : buffers_(std::make_unique<Buffers>()), lanes_(lanes) {}
PairSearchRoom::~PairSearchRoom() = default;

namespace {

class PairSearch {
    // Stretches of at most this many pairs are tried pair by pair.
    static constexpr int kSmall = 64;
    // Runs of up to this many segments are searched by counting.
    static constexpr int kCounted = 32;

public:
    PairSearch(std::span<const std::vector<qm::PointF>> outlines, double margin, std::vector<SegmentPair>& pairs,
               PairSearchRoom& room)
        : outlines_(outlines), margin_(margin), pairs_(pairs), room_(room.Get()), runs_(room_.runs),
          steps_(room_.steps), countSides_(ChooseSideCounter(room.GetLanes()))
    {
        runs_.clear();
    }

    void Find()
    {
        std::size_t count = 0;
        for (int o = 0; o < static_cast<int>(outlines_.size()); ++o)
            count += static_cast<std::size_t>(Segments(o));
        if (room_.boxCount < count) {
            room_.boxes = std::make_unique_for_overwrite<Box[]>(count); // each filled in before use
            room_.boxCount = count;
        }
        boxes_ = room_.boxes.get();
        // Room for the runs of outlines that turn every few segments, and
        // for the pairs of a few crossings each.
        runs_.reserve(count / 4 + outlines_.size() + 8);
        pairs_.reserve(pairs_.size() + runs_.capacity());
        int base = 0;
        for (int o = 0; o < static_cast<int>(outlines_.size()); ++o) {
            AddRuns(o, base);
            base += Segments(o);
        }
        for (const Run& r : runs_)
            PairWithin(r);
        SweepRuns();
    }

private:
    int Segments(int o) const { return std::max(static_cast<int>(outlines_[o].size()) - 1, 0); }
    const Box& SegmentBox(const Run& r, int k) const { return boxes_[r.base + k]; }

    // Fills in the outline's segment boxes and cuts it into runs, each as
    // long as it goes: a run ends where a step turns back or an end is not
    // finite.
    void AddRuns(int o, int base)
    {
        const int count = Segments(o);
        if (steps_.size() < static_cast<std::size_t>(count))
            steps_.resize(static_cast<std::size_t>(count));
        FillSteps(outlines_[o].data(), count, margin_, boxes_ + base, steps_.data());
        // `barred`: the directions that end the run, and kNotFinite.
        int first = 0;
        unsigned sofar = 0, barred = kNotFinite;
        for (int k = 0; k < count; ++k) {
            const unsigned step = steps_[k];
            if ((step & barred) != 0) {
                AddRun(o, base, first, k, sofar);
                const bool finite = step != kNotFinite;
                first = finite ? k : k + 1;
                sofar = finite ? step : 0;
                barred = kNotFinite | kOpposite[sofar];
                continue;
            }
            sofar |= step;
            barred |= kOpposite[step];
        }
        AddRun(o, base, first, count, sofar);
    }

    // Monotone on both axes: the boxes of the first and last segments
    // span the run's box.
    void AddRun(int o, int base, int first, int end, unsigned steps)
    {
        if (end <= first)
            return;
        Run r{o, base, first, end, 0, 0, false, {}};
        r.dx = (steps & kGrowsX) ? 1 : (steps & kShrinksX) ? -1 : 0;
        r.dy = (steps & kGrowsY) ? 1 : (steps & kShrinksY) ? -1 : 0;
        r.shortStep = (steps & kShort) != 0;
        const Box& a = SegmentBox(r, r.first);
        const Box& b = SegmentBox(r, r.end - 1);
        r.box = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::min(a.negX1, b.negX1), std::min(a.negY1, b.negY1)};
        runs_.push_back(r);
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
            const Reach a = ReachOf(SegmentBox(r, k));
            for (int j = k + 2; j < r.end && Meet(SegmentBox(r, j), a); ++j)
                pairs_.push_back({{r.outline, k}, {r.outline, j}});
        }
    }

    // The runs in order of their boxes' left ends, each tried against those
    // whose left ends come before its right end.
    void SweepRuns()
    {
        std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
            return a.box.x0 < b.box.x0 || (a.box.x0 == b.box.x0 && (a.base + a.first < b.base + b.first));
        });
        for (auto r = runs_.begin(); r != runs_.end(); ++r) {
            const Reach reach = ReachOf(r->box);
            for (auto s = r + 1; s != runs_.end() && s->box.x0 <= reach.x1; ++s)
                if (Meet(s->box, reach))
                    PairRuns(*r, *s);
        }
    }

    // Along a run each side's comparison with a fixed box turns at most
    // once, so the segments whose boxes meet `o` form one stretch: those
    // past the turns from false to true and before the turns from true to
    // false. On a long run they are found by bisection; on a shorter one by
    // counting, with no branch to guess, which finds the same turns. A
    // short run is taken whole, as its pairs are tried one by one anyway.
    Stretch MeetingStretch(const Run& r, const Box& o) const
    {
        if (r.end - r.first <= 4)
            return {&r, r.first, r.end};
        const Reach reach = ReachOf(o);
        const unsigned directions = (r.dx < 0 ? 1u : 0u) | (r.dy < 0 ? 2u : 0u);
        if (r.end - r.first > kCounted) {
            const unsigned reached = ReachedSides(directions), notPassed = 15u ^ reached;
            const auto holds = [&](int k, unsigned sides) { return (Sides(SegmentBox(r, k), reach) & sides) == sides; };
            const int lo = FirstFailing(r.first, r.end, [&](int k) { return !holds(k, reached); });
            return {&r, lo, FirstFailing(lo, r.end, [&](int k) { return holds(k, notPassed); })};
        }
        // Those not reached come first, those not passed form a prefix.
        const SideCounts c = countSides_(boxes_ + r.base + r.first, r.end - r.first, reach, directions);
        const int lo = r.first + c.notReached;
        return {&r, lo, std::max(lo, r.first + c.notPassed)};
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
    // segments at the joint, whose boxes both hold its point; they grow
    // outwards from it.
    Stretch StretchBefore(const Run& a, const Box& o) const
    {
        const Reach reach = ReachOf(o);
        int lo = a.end - 1;
        while (lo > a.first && Meet(SegmentBox(a, lo - 1), reach))
            --lo;
        return {&a, lo, a.end};
    }
    Stretch StretchAfter(const Run& b, const Box& o) const
    {
        const Reach reach = ReachOf(o);
        int hi = b.first + 1;
        while (hi < b.end && Meet(SegmentBox(b, hi), reach))
            ++hi;
        return {&b, b.first, hi};
    }

    void PairRuns(const Run& a, const Run& b)
    {
        if (a.outline == b.outline && a.end == b.first)
            PairJoint(a, b);
        else if (a.outline == b.outline && b.end == a.first)
            PairJoint(b, a);
        else
            PairApart(a, b);
    }

    // Run b follows run a. The two segments at the joint are next to each
    // other and make no pair: stretches of just those are left.
    void PairJoint(const Run& a, const Run& b)
    {
        const Stretch before = StretchBefore(a, b.box), after = StretchAfter(b, a.box);
        if (before.Size() > 1 || after.Size() > 1)
            PairStretches(before, after);
    }

    // The shorter run's stretch first: where it is empty, no pair meets.
    void PairApart(const Run& a, const Run& b)
    {
        const bool aFirst = a.end - a.first <= b.end - b.first;
        const Run& first = aFirst ? a : b;
        const Run& second = aFirst ? b : a;
        const Stretch s = MeetingStretch(first, second.box);
        if (s.Size() == 0)
            return;
        PairStretches(s, MeetingStretch(second, first.box));
    }

    // Small stretches are tried pair by pair; larger ones are merged by
    // left ends, each segment tried against the other stretch's segments
    // from the first not yet taken whose left ends come before its right end.
    void PairStretches(const Stretch& a, const Stretch& b)
    {
        if (static_cast<long long>(a.Size()) * b.Size() <= kSmall) {
            // The meetings of one segment gathered as bits, with no branch
            // to guess on each comparison.
            for (int i = a.lo; i < a.hi; ++i) {
                const Reach reach = ReachOf(SegmentBox(*a.run, i));
                std::uint64_t meets = 0;
                for (int j = b.lo; j < b.hi; ++j)
                    meets |= static_cast<std::uint64_t>(Meet(SegmentBox(*b.run, j), reach)) << (j - b.lo);
                for (; meets != 0; meets &= meets - 1)
                    Emit(a.run->outline, i, b.run->outline, b.lo + std::countr_zero(meets));
            }
            return;
        }
        int ta = 0, tb = 0;
        while (ta < a.Size() && tb < b.Size()) {
            const int sa = a.Segment(ta), sb = b.Segment(tb);
            const Box& boxA = SegmentBox(*a.run, sa);
            const Box& boxB = SegmentBox(*b.run, sb);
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
        const Reach reach = ReachOf(box);
        for (int t = from; t < other.Size(); ++t) {
            const int s = other.Segment(t);
            const Box& b = SegmentBox(*other.run, s);
            if (!(b.x0 <= reach.x1))
                return;
            if (Meet(b, reach))
                Emit(outline, segment, other.run->outline, s);
        }
    }

    std::span<const std::vector<qm::PointF>> outlines_;
    double margin_;
    std::vector<SegmentPair>& pairs_;
    PairSearchRoom::Buffers& room_;
    Box* boxes_ = nullptr; // of every segment, outline by outline
    std::vector<Run>& runs_;
    std::vector<std::uint8_t>& steps_; // of one outline's segments
    SideCounter countSides_;
};

} // namespace

void AppendMeetingSegments(std::span<const std::vector<qm::PointF>> outlines, double margin,
                           std::vector<SegmentPair>& pairs, PairSearchRoom& room)
{
    PairSearch(outlines, margin, pairs, room).Find();
}

void AppendMeetingSegments(std::span<const std::vector<qm::PointF>> outlines, double margin,
                           std::vector<SegmentPair>& pairs)
{
    PairSearchRoom room;
    AppendMeetingSegments(outlines, margin, pairs, room);
}

} // namespace offset_detail
