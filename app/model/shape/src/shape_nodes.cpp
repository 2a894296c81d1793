// Node operations of a shape: direction, start point and the node nearest
// a point.
#include "curves/path_nodes.h"
#include "shape/shape.h"

namespace {

float SquaredDistance(qm::PointF p, float x, float y)
{
    const float dx = p.x - x, dy = p.y - y;
    return dx * dx + dy * dy;
}

} // namespace

void CShape::ReverseDirection() { ReversePathFigures(EditPath()); }

// Works on a single closed figure only and returns 0 otherwise or on a miss. The segment index and
// t found on the scaled copy are applied to the real path.
int CShape::InsertNodeAt(int x, int y)
{
    const auto figures = GetPath().Figures();
    if (figures.size() != 1 || !figures.front().closed)
        return 0;
    int index = 0;
    double t = 0.0;
    if (HitTestPathSegment(CloneScaledPath(), static_cast<float>(x), static_cast<float>(y), index, t) == 0)
        return 0;
    InsertPathNode(EditPath(), index, t);
    return 1;
}

// May change the path. An open one is reversed if its last point is the nearer, and the farther
// end is returned; a closed one is searched for its nearest node. With fewer than two points the
// input comes back.
qm::PointF CShape::FindNodeNear(float x, float y)
{
    const auto points = GetPath().Points();
    const auto types = GetPath().Types();
    if (points.size() < 2)
        return {x, y};
    if (!qm::ClosesFigure(types.back())) {
        if (SquaredDistance(points.front(), x, y) > SquaredDistance(points.back(), x, y)) {
            // Copied first, since reversing edits the path.
            const qm::PointF formerFirst = points.front();
            ReverseDirection();
            return formerFirst;
        }
        return points.back();
    }
    // Candidates: figure starts, line points and the end of every cubic.
    std::size_t best = 0;
    float bestDistance = -1.0f;
    int bezierRun = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Every third point of a Bezier run ends a cubic; the two before it are control points and
        // are skipped.
        const bool bezier = qm::PointKind(types[i]) == qm::kPointBezier;
        bezierRun = bezier ? bezierRun + 1 : 0;
        if (bezier && bezierRun % 3 != 0)
            continue;
        const float d = SquaredDistance(points[i], x, y);
        if (bestDistance < 0.0f || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        // Less than one unit away is close enough, and the search ends there.
        if (d < 1.0f)
            break;
    }
    const qm::PointF node = points[best];
    // Point 0 is already the start, so the path is left unedited.
    if (best != 0)
        InsertPathNode(EditPath(), static_cast<int>(best), 0.0);
    return node;
}
