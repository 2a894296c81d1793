#include "offset_figure_p.h"

#include "corner_walk_p.h"
#include "joining/join_curves.h"
#include "offset/crossings.h"
#include "offset/too_close.h"
#include "shape/shape.h"

#include <memory>
#include <utility>

namespace offset_detail {

namespace {

constexpr double kSourceDuplicate = 0.05;
constexpr float kJoinTolerance = 0.0001f;
constexpr float kClosingTolerance = 0.001f;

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
std::vector<qm::PointF> SourceVertices(const std::vector<OffsetEdge>& edges, bool closed)
{
    std::vector<qm::PointF> vertices;
    vertices.reserve(edges.size() + 2);
    vertices.push_back(edges.front().sourceStart);
    for (const OffsetEdge& e : edges)
        vertices.push_back(e.vertex);
    if (closed)
        vertices.push_back(edges.front().sourceStart);
    return vertices;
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

} // namespace

void OffsetFigure(const FlatFigure& figure, int side, bool arcs, float distance, std::vector<CShape*>& results)
{
    if (figure.points.size() < 2)
        return;
    std::vector<qm::PointF> points = figure.points;
    RemoveNearDuplicates(points, kSourceDuplicate);
    std::vector<OffsetEdge> edges = OffsetEdges(points, figure.closed, side, distance);
    if (edges.empty())
        return;
    const std::vector<qm::PointF> vertices = SourceVertices(edges, figure.closed);

    std::vector<CShape*> shapes;
    for (qm::Path& piece : WalkCorners(edges, figure.closed, side, arcs, distance, points.front()))
        shapes.push_back(new CShape(std::move(piece)));
    shapes = Join(shapes);
    SplitAtCrossings(shapes, side);

    const TooCloseTest tooClose(vertices, distance);
    std::vector<CShape*> kept;
    for (CShape* s : shapes) {
        if (tooClose(*s))
            delete s;
        else
            kept.push_back(s);
    }
    for (CShape* s : Join(kept)) {
        if (figure.closed && !s->IsClosed())
            CloseNearlyClosed(*s);
        results.push_back(s);
    }
}

} // namespace offset_detail
