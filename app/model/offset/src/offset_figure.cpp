#include "offset_figure_p.h"

#include "corner_walk_p.h"
#include "joining/join_curves.h"
#include "offset/crossings.h"
#include "offset/too_close.h"
#include "shape/shape.h"
#include "stray_pieces_p.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace offset_detail {

namespace {

constexpr double kSourceDuplicate = 0.05;
constexpr float kJoinTolerance = 0.0001f;
constexpr float kClosingTolerance = 0.001f;
constexpr float kTooCloseFlatness = 0.01f; // as the point test flattens

// Joins the shapes; the absorbed ones are deleted.
std::vector<CShape*> Join(const std::vector<CShape*>& shapes)
{
    JoinedShapes joined = JoinCurves(kJoinTolerance, shapes);
    for (CShape* s : joined.absorbed)
        delete s;
    return std::move(joined.shapes);
}

// The polyline the results must keep their distance from: the source
// segments that were offset, from the start of the first, closed for a
// closed figure.
void SourceVertices(const std::vector<OffsetEdge>& edges, bool closed, std::vector<qm::PointF>& vertices)
{
    vertices.clear();
    vertices.reserve(edges.size() + 2);
    vertices.push_back(edges.front().sourceStart);
    for (const OffsetEdge& e : edges)
        vertices.push_back(e.vertex);
    if (closed)
        vertices.push_back(edges.front().sourceStart);
}

// The offset of a closed figure is made of closed outlines: one whose ends
// missed the join tolerance only by float rounding (far from the origin,
// floats are 0.0001 apart) is closed.
void CloseNearlyClosed(CShape& shape)
{
    const auto pts = shape.GetPath().Points();
    if (pts.size() > 2 && EndsMatch(pts.front(), pts.back(), kClosingTolerance))
        shape.CloseFigure();
}

struct Figure {
    bool closed;
    int side;
    bool arcs;
    float distance;
    qm::PointF firstPoint;
    std::span<const qm::PointF> vertices;
};

// The corner walk's pieces, joined, cut at their crossings and tested
// against the source.
std::vector<CShape*> CutPieces(const Figure& f, std::vector<OffsetEdge>& edges, const TooCloseTest& tooClose,
                               FigureScratch& scratch)
{
    std::vector<qm::Path>& walked = scratch.walked;
    walked.clear();
    WalkCorners(edges, f.closed, f.side, f.arcs, f.distance, f.firstPoint, walked);
    std::vector<CShape*> shapes;
    shapes.reserve(walked.size());
    for (qm::Path& piece : walked)
        shapes.push_back(new CShape(std::move(piece)));
    walked.clear();
    shapes = Join(shapes);
    SplitAtCrossings(shapes, f.side, scratch.crossings);
    std::erase_if(shapes, [&](CShape* s) {
        if (!tooClose(*s))
            return false;
        delete s;
        return true;
    });
    return shapes;
}

// The cut pieces joined again. With `strict`, open pieces also face the
// distance test on whole segments, and the open results of a closed figure
// are settled.
std::vector<CShape*> JoinPieces(const Figure& f, std::vector<CShape*> pieces, bool strict)
{
    if (strict) {
        const SegmentsTooClose segmentsTooClose(f.vertices, TooCloseLimit(f.distance));
        std::erase_if(pieces, [&](CShape* s) {
            if (s->IsClosed() || !segmentsTooClose(*s, kTooCloseFlatness))
                return false;
            delete s;
            return true;
        });
    }
    std::vector<CShape*> joined = Join(pieces);
    if (f.closed)
        for (CShape* s : joined)
            if (!s->IsClosed())
                CloseNearlyClosed(*s);
    if (strict && f.closed)
        SettleOpenResults(joined, f.vertices, f.distance);
    return joined;
}

bool AnyOpen(const std::vector<CShape*>& shapes)
{
    return std::any_of(shapes.begin(), shapes.end(), [](const CShape* s) { return !s->IsClosed(); });
}

// Whether joining may leave pieces of a closed figure open: some open
// piece has an end that meets no end of an open piece, itself included,
// within the thinning of the crossing search's outlines. A guess only,
// which decides whether the pieces are kept for the strict pass.
bool MayStayOpen(const std::vector<CShape*>& pieces)
{
    constexpr float kNear = kJoinTolerance;
    std::vector<qm::PointF> ends;
    ends.reserve(2 * pieces.size());
    for (const CShape* s : pieces) {
        const auto pts = s->GetPath().Points();
        if (!s->IsClosed() && !pts.empty()) {
            ends.push_back(pts.front());
            ends.push_back(pts.back());
        }
    }
    // Mostly each piece ends where the next begins.
    bool inTurn = true;
    for (std::size_t i = 1; i < ends.size() && inTurn; i += 2)
        inTurn = EndsMatch(ends[i], ends[(i + 1) % ends.size()], kNear);
    if (inTurn)
        return false;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        bool met = false;
        for (std::size_t j = 0; j < ends.size() && !met; ++j)
            met = j != i && EndsMatch(ends[i], ends[j], kNear);
        if (!met)
            return true;
    }
    return false;
}

std::vector<CShape*> Copies(const std::vector<CShape*>& shapes)
{
    std::vector<CShape*> copies;
    copies.reserve(shapes.size());
    for (const CShape* s : shapes)
        copies.push_back(new CShape(s->GetPath()));
    return copies;
}

} // namespace

void OffsetFigure(const FlatFigure& figure, int side, bool arcs, float distance, FigureScratch& scratch,
                  std::vector<CShape*>& results)
{
    if (figure.points.size() < 2)
        return;
    std::vector<qm::PointF>& points = scratch.points;
    points.assign(figure.points.begin(), figure.points.end());
    RemoveNearDuplicates(points, kSourceDuplicate);
    std::vector<OffsetEdge>& edges = scratch.edges;
    OffsetEdges(points, figure.closed, side, distance, edges);
    if (edges.empty())
        return;
    SourceVertices(edges, figure.closed, scratch.vertices);
    const Figure f{figure.closed, side, arcs, distance, points.front(), scratch.vertices};
    const TooCloseTest tooClose(f.vertices, f.distance);
    std::vector<CShape*> pieces = CutPieces(f, edges, tooClose, scratch);
    // A closed figure gives closed outlines. Where the crossing cut left open
    // pieces, they are joined again with the stricter tests: from copies
    // where that looked likely, else cut again; the extra work falls on
    // those figures alone.
    std::optional<std::vector<CShape*>> kept;
    if (figure.closed && MayStayOpen(pieces))
        kept = Copies(pieces);
    std::vector<CShape*> shapes = JoinPieces(f, std::move(pieces), false);
    if (figure.closed && AnyOpen(shapes)) {
        for (CShape* s : shapes)
            delete s;
        if (kept) {
            pieces = std::move(*kept);
        } else {
            OffsetEdges(points, figure.closed, side, distance, edges);
            pieces = CutPieces(f, edges, tooClose, scratch);
        }
        kept.reset();
        shapes = JoinPieces(f, std::move(pieces), true);
    }
    if (kept)
        for (CShape* s : *kept)
            delete s;
    results.insert(results.end(), shapes.begin(), shapes.end());
}

} // namespace offset_detail
