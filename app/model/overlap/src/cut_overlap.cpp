#include "overlap/cut_overlap.h"

#include <cmath>

namespace {

constexpr double kCloseTolerance = 0.0001;
constexpr double kVerticalTolerance = 0.0001;

double Length(const PathSegment* s) {
    const double dx = s->endX - s->startX;
    const double dy = s->endY - s->startY;
    return std::sqrt(dx * dx + dy * dy);
}

double Perimeter(const PathSegment* head) {
    double sum = 0.0;
    const PathSegment* s = head;
    do {
        sum += Length(s);
        s = s->next;
    } while (s != head);
    return sum;
}

bool EndsMeet(const PathObject* o) {
    const PathSegment* first = o->segments;
    const PathSegment* last = first->prev;
    return std::fabs(first->startX - last->endX) < kCloseTolerance &&
           std::fabs(first->startY - last->endY) < kCloseTolerance;
}

// The piece of s from its start: r mm long, or all of it when it is shorter.
PathSegment* OverlapPiece(const PathSegment* s, double r, double length) {
    auto* n = new PathSegment;
    n->startX = s->startX;
    n->startY = s->startY;
    if (length < r) {
        n->endX = s->endX;
        n->endY = s->endY;
        return n;
    }
    const double dx = s->endX - s->startX;
    const double dy = s->endY - s->startY;
    const double sx = s->endX >= s->startX ? 1.0 : -1.0;
    const double sy = s->endY >= s->startY ? 1.0 : -1.0;
    if (std::fabs(dx) <= kVerticalTolerance) {
        n->endX = s->startX;
        n->endY = s->startY + sy * r;
        return n;
    }
    const double k = std::fabs(dy / dx);
    const double q = std::sqrt(k * k + 1.0);
    n->endX = s->startX + sx * r / q;
    n->endY = s->startY + sy * k * r / q;
    return n;
}

// Copies of the outline from its start until the distance is used up; each
// copy goes behind the former last segment, so the walk runs on over the
// copies when the distance exceeds the outline.
void AddOverlap(PathObject* o, double distance) {
    double r = distance;
    const PathSegment* s = o->segments;
    while (true) {
        const double length = Length(s);
        AppendPathSegment(&o->segments, OverlapPiece(s, r, length));
        r -= length;
        if (r <= 0.0) return;
        s = s->next;
    }
}

} // namespace

void AddCutOverlap(PathObject* ring, double distance) {
    if (ring == nullptr || !std::isfinite(distance) || !(distance > 0.0)) return;
    PathObject* o = ring;
    do {
        if (o->segments != nullptr) {
            const bool closed = EndsMeet(o);
            o->closed = closed ? 1 : 0;
            if (closed) {
                o->segments->prev->endX = o->segments->startX;
                o->segments->prev->endY = o->segments->startY;
                const double perimeter = Perimeter(o->segments);
                if (perimeter > 0.0 && distance / perimeter <= kMaxOverlapLaps) AddOverlap(o, distance);
            }
        }
        o = o->next;
    } while (o != ring);
}
