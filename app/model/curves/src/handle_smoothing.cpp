/*
 * Turns a polyline into a smooth curve in two stages. BuildHandlePolygon measures the bend at the
 * vertices and writes a flat list of vertex, handle, handle for each chord. SmoothControlPolygon
 * walks that list, copies corners through unsmoothed and gathers the other points into runs, which
 * PieceBuilder samples as Bezier pieces of high degree. SmoothPolylineByLevel joins the stages and
 * takes tension, handle threshold and chord limits from the row for its level. The pending run
 * lives in PieceBuilder, so it has to be flushed before the result is taken.
 */
#include "curves/smoothing.h"

#include "smoothing_p.h"

#include <cmath>

using qm::PointF;

namespace {

// Runs are flushed once they hold more than this many points.
constexpr std::size_t kLongestRun = 100;

struct HandleLengths {
    double h1, h2, length;
};

// A handle grows with the angle at its vertex: at tension 1 it is 4.5 % of the chord at 0 degrees
// and 45 % at 180. Below the threshold it becomes the smaller of the threshold and 0.33 of the
// chord, so with threshold 5 a chord of 100 gives 5 and a chord of 9 gives 2.97. A returned length
// under the threshold therefore means a short chord, which is what the callers test.
HandleLengths LengthsFor(PointF v, PointF w, double angleV, double angleW, double tension, double threshold)
{
    const double length = smoothing::Distance(v, w);
    auto handle = [&](double angle) {
        double h = (angle / 2.0 + 10.0) * tension * length * 0.0045;
        if (h < threshold)
            h = 0.33 * length < threshold ? 0.33 * length : threshold;
        return h;
    };
    return {handle(angleV), handle(angleW), length};
}

PointF Along(PointF from, PointF to, double fraction)
{
    return {static_cast<float>(from.x + fraction * (double(to.x) - from.x)),
            static_cast<float>(from.y + fraction * (double(to.y) - from.y))};
}

// Divides by the chord length, so v and w must differ; both callers deal with equal points first.
void Place(HandleRecord& r, PointF v, PointF w, const HandleLengths& h, bool firstOnVertex, bool secondOnVertex)
{
    r.vertex = v;
    r.handle1 = firstOnVertex ? v : Along(v, w, h.h1 / h.length);
    r.handle2 = secondOnVertex ? w : Along(w, v, h.h2 / h.length);
}

} // namespace

// A handle collapses onto its vertex when the chord is short, the angle there exceeds 155 degrees
// and the height is under a fifth of the tension. Here tension comes before relativeHeight, in
// PlaceInnerHandles after it; both are doubles, so a swapped call still compiles.
void PlaceEndHandles(HandleRecord& record, PointF v, PointF w, double angleV, double angleW, double tension,
                     double relativeHeight, double threshold)
{
    if (v == w) {
        record = {v, v, w};
        return;
    }
    const HandleLengths h = LengthsFor(v, w, angleV, angleW, tension, threshold);
    const bool flat = relativeHeight < 0.2 * tension;
    Place(record, v, w, h, h.h1 < threshold && angleV > 155.0 && flat, h.h2 < threshold && angleW > 155.0 && flat);
}

void PlaceInnerHandles(HandleRecord& record, PointF v, PointF w, double angleV, double angleW,
                       double relativeHeight, double tension, double threshold, double& previousHeight)
{
    if (v == w) {
        record = {v, v, w};
        return;
    }
    const HandleLengths h = LengthsFor(v, w, angleV, angleW, tension, threshold);
    const double rho = relativeHeight, prev = previousHeight;
    const bool straight = angleV > 170.0 && angleW > 170.0;
    // With prev at -1, rho would have to lie above -0.6 and below -1.5 at once, so the first inner
    // chord is not steady.
    const bool steady = rho < 0.32 * tension && 0.6 * prev < rho && rho < 1.5 * prev;
    const bool flat = rho < 0.2 * tension;
    Place(record, v, w, h, h.h1 < threshold && (straight || (angleV > 155.0 && flat) || steady),
          h.h2 < threshold && (straight || (angleW > 155.0 && flat) || steady));
    previousHeight = rho;
}

// Fewer than three points give an empty list. Chord k runs from vertex k to k + 1 and the last one
// wraps to vertex 0, so n vertices give 3n points, ending with the closing chord's two handles and
// without repeating the first vertex.
std::vector<PointF> BuildHandlePolygon(std::span<const PointF> v, double tension, double threshold)
{
    const std::size_t n = v.size();
    std::vector<PointF> q;
    if (n < 3)
        return q;
    // Indices wrap; the vertex before k is asked for as k + n - 1 so the unsigned index cannot
    // drop below zero at k = 0.
    auto at = [&](std::size_t k) { return v[k % n]; };
    std::vector<double> angle(n), height(n);
    for (std::size_t k = 0; k < n; ++k) {
        angle[k] = LineAngleDegrees(at(k + n - 1), v[k], v[k], at(k + 1));
        height[k] = RelativeHeight(at(k + n - 1), v[k], at(k + 1));
    }
    std::vector<HandleRecord> records(n);
    auto end = [&](std::size_t k) {
        PlaceEndHandles(records[k], v[k], at(k + 1), angle[k], angle[(k + 1) % n], tension, height[k], threshold);
    };
    // Chords 0, n - 2 and n - 1 take the end rule: with n = 5 the loop below handles 1 and 2, with
    // n = 3 none.
    end(0);
    double previous = -1.0;
    for (std::size_t k = 1; k + 2 < n; ++k)
        PlaceInnerHandles(records[k], v[k], v[k + 1], angle[k], angle[k + 1], height[k], tension, threshold, previous);
    end(n - 2);
    end(n - 1);
    q.reserve(3 * n);
    for (const HandleRecord& r : records) {
        q.push_back(r.vertex);
        q.push_back(r.handle1);
        q.push_back(r.handle2);
    }
    return q;
}

// Takes the whole run as control points of one curve, so m points give degree m - 1. Runs with a
// mean chord over 0.6 get three samples per point: 4 such points yield 12 samples, 1/11 apart.
std::vector<PointF> SampleBezierPiece(std::span<const PointF> run)
{
    const std::size_t m = run.size();
    std::vector<PointF> out;
    if (m == 0)
        return out;
    const int degree = static_cast<int>(m) - 1;
    const std::size_t samples = MeanChordLength(run) > 0.6 ? 3 * m : m;
    if (samples < 2) {
        out.push_back(run[0]);
        return out;
    }
    const double step = 1.0 / static_cast<double>(samples - 1);
    double t = 0.0;
    out.reserve(samples);
    for (std::size_t i = 0; i < samples; ++i, t += step) {
        // Repeated adding leaves t slightly off 1; the snap makes the last sample land on the last
        // control point.
        if (1.0 - t < 0.000005)
            t = 1.0;
        double x = 0.0, y = 0.0;
        for (int b = 0; b <= degree; ++b) {
            double w = BernsteinBasis(degree, b, t);
            x += w * run[static_cast<std::size_t>(b)].x;
            y += w * run[static_cast<std::size_t>(b)].y;
        }
        out.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return out;
}

namespace {

// Runs that share an end point join up in the result, where that point then appears twice. Take
// hands over finished pieces and ignores a pending run.
class PieceBuilder {
public:
    explicit PieceBuilder(PointF first) : run_{first} {}

    void Flush()
    {
        if (run_.size() >= 2) {
            std::vector<PointF> piece = SampleBezierPiece(run_);
            result_.insert(result_.end(), piece.begin(), piece.end());
        }
        run_.clear();
    }
    // Appends to the run; a run grown past the limit is flushed and the next
    // one starts on the same point.
    void Add(PointF p)
    {
        run_.push_back(p);
        if (run_.size() > kLongestRun) {
            Flush();
            run_.push_back(p);
        }
    }
    // Skips the length check, so it is used just for the last few points of a polygon.
    void Push(PointF p) { run_.push_back(p); }
    void AddUnlessLast(PointF p)
    {
        if (run_.empty() || !(run_.back() == p))
            run_.push_back(p);
    }
    void Restart(PointF a, PointF b)
    {
        Flush();
        run_ = {a, b};
    }
    // The pending run goes out first, otherwise these points would overtake it in the result.
    void Straight(std::span<const PointF> points)
    {
        Flush();
        result_.insert(result_.end(), points.begin(), points.end());
    }
    bool RunEmpty() const { return run_.empty(); }
    PointF RunBack() const { return run_.back(); }
    std::vector<PointF> Take() { return std::move(result_); }

private:
    std::vector<PointF> run_;
    std::vector<PointF> result_;
};

bool ShortChord(PointF a, PointF b, double shortest)
{
    return smoothing::Distance(a, b) < shortest || (std::fabs(double(b.x) - a.x) < 0.001 && std::fabs(double(b.y) - a.y) < 0.001);
}

} // namespace

std::vector<PointF> SmoothControlPolygon(bool closed, std::span<const PointF> q, int level)
{
    const std::size_t n = q.size();
    if (n < 2)
        return {q.begin(), q.end()};
    const smoothing::PolylineRow row = smoothing::PolylineRowFor(level);
    PieceBuilder pieces(q[0]);
    double previousHeight = -1.0;
    for (std::size_t i = 0; i + 2 < n;) {
        const PointF cur = q[i], nxt = q[i + 1];
        if (cur == nxt) {
            ++i;
            continue;
        }
        if (smoothing::Distance(cur, nxt) < row.shortestChord) {
            pieces.Add(nxt); // bounded like every run, so its degree stays small
            ++i;
            continue;
        }
        std::size_t k = i + 1;
        // Looks past tiny chords for the next one long enough to form an angle with cur-nxt. The
        // bound keeps q[k + 1] inside the polygon.
        while (k < n - 2 && ShortChord(q[k], q[k + 1], row.shortestChord))
            ++k;
        if (k == n - 2) {
            if (!pieces.RunEmpty() && !(pieces.RunBack() == q[n - 1]))
                pieces.Push(q[n - 1]);
            break;
        }
        double joint = std::fabs(smoothing::LineAngle(cur, nxt) - smoothing::LineAngle(q[k], q[k + 1]));
        if (k - i - 1 < 4)
            joint = smoothing::ChooseBySides(joint, smoothing::Distance2(cur, q[k + 1]),
                                             smoothing::Distance2(cur, nxt) + smoothing::Distance2(q[k], q[k + 1]));
        const double height = RelativeHeight(cur, nxt, q[i + 2]);
        // A corner keeps points i to k + 1 as they are: with i = 4 and k = 5 that is 4, 5 and 6,
        // and the walk resumes at 6. The run is empty afterwards, so AddUnlessLast has to put cur
        // back.
        if (joint <= row.cornerAngle) {
            pieces.Straight(q.subspan(i, k + 2 - i));
            previousHeight = height;
            i = k + 1;
            continue;
        }
        // A jump in height starts a new piece at cur. After 0.3, a height of 0.5 restarts because
        // it exceeds 0.45, while 0.4 does not. The negative start value keeps the test off until a
        // height is known.
        if (previousHeight >= 0.0 && height > 0.2 && (height > 1.5 * previousHeight || height < 0.6 * previousHeight)) {
            pieces.Restart(cur, nxt);
        } else {
            pieces.AddUnlessLast(cur);
            pieces.Add(nxt);
        }
        previousHeight = height;
        ++i;
    }
    pieces.AddUnlessLast(q[n - 2]);
    pieces.Push(q[n - 1]);
    // The handle polygon does not repeat its first vertex, so a closed curve gets it appended
    // unless the ends already agree within 0.001 on both axes.
    if (closed && (std::fabs(q[n - 1].x - q[0].x) > 0.001f || std::fabs(q[n - 1].y - q[0].y) > 0.001f))
        pieces.Push(q[0]);
    pieces.Flush();
    return pieces.Take();
}

// Fewer than three points or a negative level give no result. An open line of 4 points has a
// polygon of 12; dropping 2 leaves index 9, the last vertex, at the end.
SmoothResult SmoothPolylineByLevel(bool closed, std::span<const PointF> points, int level)
{
    if (points.size() < 3 || level < 0)
        return std::nullopt;
    const smoothing::PolylineRow row = smoothing::PolylineRowFor(level);
    std::vector<PointF> q = BuildHandlePolygon(points, row.tension, row.handleThreshold);
    if (!closed)
        q.resize(q.size() - 2); // end at the last vertex instead of running back along the closing chord
    return SmoothControlPolygon(closed, q, level);
}
