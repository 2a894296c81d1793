/*
 * Shortens scan lines in place, taking the same amount off both ends and keeping their direction.
 * A zero length or an empty ring changes nothing.
 */
#include "builder/engrave_passes.h"

#include "program/scan_predicates.h"

namespace {

// One segment's ends along the axis, a = start and b = end.
void ShortenSpan(double& a, double& b, float half, float twice)
{
    const auto length = static_cast<float>(b - a);
    // For length 1, a line from 0 to 10 becomes 0.5 to 9.5. Lines of at most 2 lose a quarter per
    // end instead, so 1.6 keeps 0.8 and cannot turn around.
    if (length > twice) {
        b -= half;
        a += half;
    } else if (length < -twice) {
        b += half;
        a -= half;
    } else {
        const float quarter = length * 0.25f;
        b -= quarter;
        a += quarter;
    }
}

} // namespace

void ShortenScanLines(PathObject* objects, double length)
{
    if (objects == nullptr || length == 0.0)
        return;
    const auto half = static_cast<float>(length * 0.5);
    const auto twice = static_cast<float>(length * 2.0);
    PathObject* object = objects;
    do {
        if (PathSegment* head = object->segments) {
            // The first segment decides the axis for the whole object.
            const bool vertical = IsVerticalSegment(*head);
            PathSegment* s = head;
            do {
                if (vertical)
                    ShortenSpan(s->startY, s->endY, half, twice);
                else
                    ShortenSpan(s->startX, s->endX, half, twice);
                s = s->next;
            } while (s != head);
        }
        object = object->next;
    } while (object != objects);
}
