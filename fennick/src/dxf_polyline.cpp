// POLYLINE and LWPOLYLINE vertices with bulges into ring objects: straight
// runs become polyline objects, each bulged side one arc object.
#include "dxf_reader.h"

#include "dxf_geometry.h"

#include <cmath>
#include <numbers>

namespace fennick {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Bulges smaller than this are straight sides; so are bulges larger than
// kMaxBulge, whose circle cannot be told from the chord's line.
constexpr double kMinBulge = 1e-11;
constexpr double kMaxBulge = 1e6;
// A bulged side shorter than this on both axes is dropped.
constexpr double kMinChord = 0.0001;
// An arc whose circle reaches beyond this is drawn as its chord.
constexpr double kMaxArcExtent = 1e9;

void AppendObjects(OwnedObject& ring, OwnedObject objects)
{
    PathObject* head = ring.release();
    AppendPathObjects(&head, objects.release());
    ring.reset(head);
}

} // namespace

OwnedObject CDxfReader::ConvertPolylineRecord(std::vector<Vertex>& vertices, bool closed, bool mirrored)
{
    if (mirrored) {
        for (Vertex& v : vertices) {
            v.x = -v.x;
            v.bulge = -v.bulge;
        }
    }
    // The closing side takes the bulge of the vertex that was last.
    if (closed && !vertices.empty())
        vertices.push_back({vertices.front().x, vertices.front().y, 0.0});
    OwnedObject pieces;
    if (vertices.size() < 2)
        return pieces;
    OwnedObject run;
    auto flushRun = [&] {
        if (run)
            AppendObjects(pieces, std::move(run));
    };
    auto addStraight = [&](const Vertex& from, const Vertex& to) {
        if (!run)
            run = NewObject(PATH_POLYLINE);
        AddSegment(*run, from.x, from.y, to.x, to.y);
        GrowBox(*run, from.x, from.y); // a side may start apart from the one before
        CountSegments(1);
    };
    Vertex previous = vertices.front();
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const Vertex& from = vertices[i - 1];
        const Vertex& to = vertices[i];
        double bulge = from.bulge;
        if (!(std::fabs(bulge) >= kMinBulge) || std::fabs(bulge) > kMaxBulge)
            bulge = 0.0;
        if (bulge != 0.0) {
            const Vertex start = previous;
            previous = to;
            if (std::fabs(to.x - from.x) < kMinChord && std::fabs(to.y - from.y) < kMinChord)
                continue;
            const CircleArc circle = BulgeToArc({to.x, to.y}, {from.x, from.y}, bulge);
            const bool drawable = circle.valid && std::fabs(circle.cx) + circle.radius <= kMaxArcExtent &&
                                  std::fabs(circle.cy) + circle.radius <= kMaxArcExtent;
            if (!drawable) {
                addStraight(start, to);
                continue;
            }
            flushRun();
            // The arc runs from the side's first vertex to its second, whichever way it turns.
            const double a0 = DirectionAngle(circle.cx, circle.cy, from.x, from.y);
            const double a1 = DirectionAngle(circle.cx, circle.cy, to.x, to.y);
            OwnedObject arc =
                MakeArcObject(circle.cx, circle.cy, circle.radius, kTwoPi - a0, kTwoPi - a1, bulge > 0.0);
            if (arc) {
                CountSegments(1);
                AppendObjects(pieces, std::move(arc));
            }
            continue;
        }
        if (to.x != previous.x || to.y != previous.y) {
            addStraight(previous, to);
            previous = to;
        }
    }
    flushRun();
    return pieces;
}

} // namespace fennick
