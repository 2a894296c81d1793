#include "reference_order.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace tressle::test {
namespace {

struct P {
    double x, y;
};

P Start(const PathObject* o) { return {o->segments->startX, o->segments->startY}; }
P End(const PathObject* o) { return {o->segments->prev->endX, o->segments->prev->endY}; }
bool Closed(const PathObject* o) { return Start(o).x == End(o).x && Start(o).y == End(o).y; }
double D2(P a, P b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool Within(double v, double b1, double b2) { return v >= std::min(b1, b2) && v <= std::max(b1, b2); }

bool InCell(const PathObject* o, bool autoStart, double x1, double x2, double y1, double y2) {
    const P s = Start(o);
    if (Within(s.x, x1, x2) && Within(s.y, y1, y2)) return true;
    if (!autoStart) return false;
    const P e = End(o);
    if (Within(e.x, x1, x2) && Within(e.y, y1, y2)) return true;
    return Closed(o) && o->maxX >= std::min(x1, x2) && o->minX <= std::max(x1, x2) &&
           o->maxY >= std::min(y1, y2) && o->minY <= std::max(y1, y2);
}

// Candidate start: head segment, reverse flag, distance.
struct Choice {
    PathSegment* seg;
    bool reverse;
    double d;
};

Choice Choose(PathObject* o, bool autoStart, P p) {
    Choice c{o->segments, false, D2(Start(o), p)};
    if (!autoStart) return c;
    if (Closed(o)) {
        for (PathSegment* s = o->segments->next; s != o->segments; s = s->next) {
            const double d = D2({s->startX, s->startY}, p);
            if (d < c.d) c = {s, false, d};
        }
        return c;
    }
    const double de = D2(End(o), p);
    if (de < c.d) c = {o->segments->prev, true, de};
    return c;
}

void Greedy(std::list<PathObject*>& cell, bool autoStart, P& p, std::vector<PathObject*>& out) {
    while (!cell.empty()) {
        auto best = cell.begin();
        Choice bestChoice = Choose(*best, autoStart, p);
        for (auto it = std::next(cell.begin()); it != cell.end(); ++it) {
            const Choice c = Choose(*it, autoStart, p);
            if (c.d < bestChoice.d) {
                best = it;
                bestChoice = c;
            }
        }
        PathObject* o = *best;
        if (bestChoice.reverse)
            ReversePathObject(o);
        else
            o->segments = bestChoice.seg;
        out.push_back(o);
        p = End(o);
        cell.erase(best);
    }
}

bool Continues(double b1, double b2, double minV, double maxV) {
    return (b1 <= maxV || b2 <= maxV) && (minV <= b1 || minV <= b2);
}

} // namespace

PathObject* ReferenceSweep(PathObject* ring, const ReferenceSettings& settings) {
    if (ring == nullptr) return nullptr;
    RecalcPathObjectBoxes(ring);
    std::list<PathObject*> untaken;
    PathObject* o = ring;
    do {
        untaken.push_back(o);
        o = o->next;
    } while (o != ring);
    double minX, minY, maxX, maxY;
    GetPathObjectsBounds(ring, &minX, &minY, &maxX, &maxY);

    double cw = settings.bandHeight, bh = settings.bandHeight;
    if (!(settings.bandHeight > 0.0)) {
        const auto n = static_cast<long>(untaken.size());
        long k = (n + 150) / 300;
        if (k < 1) k = 1;
        cw = (maxX - minX) + 100.0;
        bh = (maxY - minY + 50.0) / static_cast<double>(k);
    }
    cw = std::max(cw, 0.1);
    bh = std::max(bh, 0.1);

    std::vector<PathObject*> out;
    P p{settings.startX, settings.startY};
    int dir = std::fabs(settings.startX - maxX) < std::fabs(settings.startX - minX) ? -1 : 1;
    const double ry1 = settings.startSide == 0 ? minY - 100.0 : maxY + 100.0;
    const double ry2 = settings.startSide == 0 ? minY + bh : maxY - bh;
    const double rstep = settings.startSide == 0 ? bh : -bh;
    for (long k = 0;; ++k) {
        const double y1 = ry1 + static_cast<double>(k) * rstep;
        const double y2 = ry2 + static_cast<double>(k) * rstep;
        if (k > 0 && !Continues(y1, y2, minY, maxY)) break;
        const double cx1 = dir > 0 ? minX - 100.0 : maxX + 100.0;
        const double cx2 = dir > 0 ? minX + cw : maxX - cw;
        const double cstep = dir * cw;
        bool rowTook = false;
        for (long j = 0;; ++j) {
            const double x1 = cx1 + static_cast<double>(j) * cstep;
            const double x2 = cx2 + static_cast<double>(j) * cstep;
            if (j > 0 && !Continues(x1, x2, minX, maxX)) break;
            std::list<PathObject*> cell;
            for (auto it = untaken.begin(); it != untaken.end();) {
                if (InCell(*it, settings.autoStart != 0, x1, x2, y1, y2)) {
                    cell.push_back(*it);
                    it = untaken.erase(it);
                } else {
                    ++it;
                }
            }
            if (cell.empty()) continue;
            rowTook = true;
            Greedy(cell, settings.autoStart != 0, p, out);
        }
        if (rowTook) dir = -dir;
    }
    out.insert(out.end(), untaken.begin(), untaken.end());
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
        out[i]->next = out[(i + 1) % n];
        out[(i + 1) % n]->prev = out[i];
    }
    return out[0];
}

} // namespace tressle::test
