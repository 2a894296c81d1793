/*
 * Moves all segment ends of a layer ring in place, either to a datum with y flipped or by a plain
 * y shift. A shift for a fed band must come before the move to the datum, since the flip reverses
 * the y direction.
 */
#include "builder/ring_moves.h"

#include "builder/work_anchor.h"
#include "settings/settings_globals.h"

namespace {

template <typename F>
void ForEachSegment(PathLayer* ring, F f)
{
    if (ring == nullptr)
        return;
    PathLayer* layer = ring;
    // All three levels are circular lists, so a loop ends on returning to its head. Empty layers
    // and objects are skipped.
    do {
        if (PathObject* objects = layer->objects) {
            PathObject* object = objects;
            do {
                if (PathSegment* segments = object->segments) {
                    PathSegment* s = segments;
                    do {
                        f(*s);
                        s = s->next;
                    } while (s != segments);
                }
                object = object->next;
            } while (object != objects);
        }
        layer = layer->next;
    } while (layer != ring);
}

} // namespace

void MoveRingsToDatum(const qm::RectF& rect, PathLayer* ring)
{
    double dx = 0.0;
    double dy = 0.0;
    GetDatumPoint(&dx, &dy, rect.x, rect.y, rect.width, rect.height, g_ProjectParams.LaserHeadPos);
    ForEachSegment(ring, [&](PathSegment& s) {
        s.startX -= dx;
        // With dy 100, a y of 30 becomes 70. MoveRingsToGivenDatum gives the same for datumY -100,
        // the already negated form.
        s.startY = dy - s.startY;
        s.endX -= dx;
        s.endY = dy - s.endY;
    });
}

void MoveRingsToGivenDatum(double datumX, double datumY, PathLayer* ring)
{
    ForEachSegment(ring, [&](PathSegment& s) {
        s.startX -= datumX;
        s.startY = -(s.startY + datumY);
        s.endX -= datumX;
        s.endY = -(s.endY + datumY);
    });
}

void ShiftRingsY(double g, PathLayer* ring)
{
    ForEachSegment(ring, [&](PathSegment& s) {
        s.startY += g;
        s.endY += g;
    });
}
