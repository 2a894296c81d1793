#include "corner_walk_p.h"

#include "corner_arc_p.h"
#include "offset_lines_p.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace offset_detail {

namespace {

constexpr double kShortestSegment = 0.005;
constexpr double kShortestClosing = 0.02;
constexpr std::size_t kMostPointsPerCorner = 7;

bool Finite(qm::PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Adds the offset of a -> b, unless it is shorter than `shortest` (or,
// with `strictly`, no longer than it); false when the offset has a
// coordinate that is not finite.
bool AddEdge(std::vector<OffsetEdge>& edges, qm::PointF a, qm::PointF b, int side, double d, double shortest,
             bool strictly)
{
    // Squares of float differences neither overflow nor underflow in doubles.
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (strictly ? !(len > shortest) : !(len >= shortest))
        return true;
    const double nx = side == 0 ? -dy : dy, ny = side == 0 ? dx : -dx;
#if defined(__SSE2__)
    // Both coordinates at once, each rounded as on its own.
    const __m128d o = _mm_div_pd(_mm_mul_pd(_mm_set_pd(ny, nx), _mm_set1_pd(d)), _mm_set1_pd(len));
    const __m128d from = _mm_add_pd(_mm_set_pd(a.y, a.x), o), to = _mm_add_pd(_mm_set_pd(b.y, b.x), o);
    const __m128 both = _mm_movelh_ps(_mm_cvtpd_ps(from), _mm_cvtpd_ps(to));
    alignas(16) float ends[4];
    _mm_store_ps(ends, both);
    edges.push_back({{{ends[0], ends[1]}, {ends[2], ends[3]}}, b, a});
    // A float is finite unless its exponent bits are all set.
    const __m128 exponent = _mm_castsi128_ps(_mm_set1_epi32(0x7f800000));
    return _mm_movemask_ps(_mm_cmpeq_ps(_mm_and_ps(both, exponent), exponent)) == 0;
#else
    const double ox = nx * d / len, oy = ny * d / len;
    const SegmentF s{{static_cast<float>(a.x + ox), static_cast<float>(a.y + oy)},
                     {static_cast<float>(b.x + ox), static_cast<float>(b.y + oy)}};
    edges.push_back({s, b, a});
    return Finite(s.start) && Finite(s.end);
#endif
}

class Walk {
public:
    // Room for the longest piece the edges can give: a corner adds at most
    // an arc of two pieces and the line to it.
    Walk(int side, bool arcs, float distance, std::size_t edges, std::vector<qm::Path>& pieces)
        : side_(side), arcs_(arcs), d_(distance), pieces_(pieces)
    {
        piece_.ReserveExactly(kMostPointsPerCorner * edges + 2);
        run_.reserve(edges + 2);
    }

    // The piece grows in one path whose room is kept from piece to piece;
    // each finished piece is a copy of just its points. Line points wait in
    // a run that goes into the path in one call, before an arc and at the
    // end; a point equal to the one before it is left out, as adding it
    // alone would leave it out. A piece of lines alone is made from its run
    // directly.
    void Start(qm::PointF p)
    {
        piece_.Reset();
        piece_.ClearStatus();
        run_.clear();
        Add(p);
    }
    void Add(qm::PointF p)
    {
        if (!Finite(p)) {
            // Refused, as on its own.
            AddRun();
            piece_.AddLines({&p, 1});
            return;
        }
        if (!run_.empty() ? run_.back() == p : !piece_.IsEmpty() && piece_.Points().back() == p)
            return;
        run_.push_back(p);
    }
    void Finish()
    {
        if (piece_.IsEmpty() && piece_.LastStatus() == qm::PathStatus::Ok && !run_.empty()) {
            qm::Path piece;
            qm::Path::FromPolyline(std::vector<qm::PointF>(run_.begin(), run_.end()), piece);
            pieces_.push_back(std::move(piece));
            run_.clear();
            return;
        }
        AddRun();
        pieces_.push_back(piece_);
    }

    enum class Corner { FoldBack, Arc, Point };
    // The corner between edge p and edge c around p's source vertex. A
    // fold-back adds nothing: the caller cuts the walk there.
    Corner Turn(OffsetEdge& p, OffsetEdge& c, qm::PointF v)
    {
        SegmentF& prev = p.segment;
        SegmentF& cur = c.segment;
        const LineMeeting m = MeetOffsetLines(prev, cur, p, c);
        if (m.onA == -1 || m.onB == 1)
            return Corner::FoldBack;
        if (m.onA != 0 && m.onB != 0 && arcs_ && AddArc(prev.end, cur.start, v))
            return Corner::Arc;
        Add(m.point);
        lastMeeting_ = m.point;
        if (m.onA == 0)
            prev.end = m.point;
        if (m.onB == 0)
            cur.start = m.point;
        return Corner::Point;
    }

    qm::PointF LastMeeting() const { return lastMeeting_; }
    // The first piece of this walk.
    qm::Path& First() { return pieces_[first_]; }

private:
    // An arc about v from `from` to `to`, turning the way of an outer corner
    // of this side by less than half a turn; false (nothing added) when
    // rounding leaves no such turn.
    bool AddArc(qm::PointF from, qm::PointF to, qm::PointF v)
    {
        const CornerArc arc = MakeCornerArc(from, to, v, d_, side_ != 0);
        if (arc.count == 0)
            return false;
        AddRun();
        piece_.AddBeziers({arc.points, arc.count});
        return true;
    }

    void AddRun()
    {
        if (!run_.empty())
            piece_.AddLines(run_);
        run_.clear();
    }

    int side_;
    bool arcs_;
    float d_;
    qm::Path piece_;
    std::vector<qm::PointF> run_;
    qm::PointF lastMeeting_;
    std::vector<qm::Path>& pieces_;
    std::size_t first_ = pieces_.size();
};

// The first piece of the walk begins at p.
void MoveStart(qm::Path& piece, qm::PointF p)
{
    std::vector<qm::PointF> points(piece.Points().begin(), piece.Points().end());
    std::vector<std::uint8_t> types(piece.Types().begin(), piece.Types().end());
    points.front() = p;
    qm::Path::FromArrays(points, types, piece, piece.GetFillMode());
}

} // namespace

void OffsetEdges(const std::vector<qm::PointF>& points, bool closed, int side, float distance,
                 std::vector<OffsetEdge>& edges)
{
    edges.clear();
    const std::size_t n = points.size();
    edges.reserve(n);
    // An offset that is not finite leaves no edges at all.
    for (std::size_t k = 1; k < n; ++k)
        if (!AddEdge(edges, points[k - 1], points[k], side, distance, kShortestSegment, false)) {
            edges.clear();
            return;
        }
    if (closed && n > 0 && !AddEdge(edges, points[n - 1], points[0], side, distance, kShortestClosing, true))
        edges.clear();
}

std::vector<OffsetEdge> OffsetEdges(const std::vector<qm::PointF>& points, bool closed, int side, float distance)
{
    std::vector<OffsetEdge> edges;
    OffsetEdges(points, closed, side, distance, edges);
    return edges;
}

void WalkCorners(std::vector<OffsetEdge>& edges, bool closed, int side, bool arcs, float distance,
                 qm::PointF closingVertex, std::vector<qm::Path>& pieces)
{
    if (edges.empty())
        return;
    Walk walk(side, arcs, distance, edges.size(), pieces);
    walk.Start(edges.front().segment.start);
    for (std::size_t k = 1; k < edges.size(); ++k) {
        SegmentF& prev = edges[k - 1].segment;
        SegmentF& cur = edges[k].segment;
        if (walk.Turn(edges[k - 1], edges[k], edges[k - 1].vertex) == Walk::Corner::FoldBack) {
            walk.Add(prev.end);
            walk.Finish();
            walk.Start(cur.start);
        }
    }
    SegmentF& last = edges.back().segment;
    if (!closed) {
        walk.Add(last.end);
        walk.Finish();
        return;
    }
    const Walk::Corner corner = walk.Turn(edges.back(), edges.front(), closingVertex);
    if (corner == Walk::Corner::FoldBack)
        walk.Add(last.end);
    // The walk ends exactly where it began: a closing arc ends there itself.
    if (corner == Walk::Corner::Arc)
        walk.Add(edges.front().segment.start);
    walk.Finish();
    if (corner == Walk::Corner::Point)
        MoveStart(walk.First(), walk.LastMeeting());
}

std::vector<qm::Path> WalkCorners(std::vector<OffsetEdge>& edges, bool closed, int side, bool arcs, float distance,
                                  qm::PointF closingVertex)
{
    std::vector<qm::Path> pieces;
    WalkCorners(edges, closed, side, arcs, distance, closingVertex, pieces);
    return pieces;
}

} // namespace offset_detail
