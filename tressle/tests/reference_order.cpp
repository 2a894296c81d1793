/*
 * Orders the objects of a ring by sweeping cells row by row and, within a cell, going on to the
 * nearest start from where the last object ended. ReferenceSweep moves objects from one untaken
 * list into a cell list, OrderNearestNext turns them to their chosen start and appends them to the
 * output, and ReferenceLink relinks the result. The current point is carried across cells and
 * rows, so the order of visits decides the outcome. Objects must have at least one segment.
 */
#include "reference_order.h"

#include <cmath>
#include <list>

namespace tressle::test {
namespace {

constexpr double kMargin = 100.0; // the first cell and row reach this far beyond the box

struct P {
    double x, y;
};

P Start(const PathObject* o) { return {o->segments->startX, o->segments->startY}; }
P End(const PathObject* o) { return {o->segments->prev->endX, o->segments->prev->endY}; }
bool Closed(const PathObject* o) { return Start(o).x == End(o).x && Start(o).y == End(o).y; }
double D2(P a, P b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// v within the bounds b1, b2 taken whichever way they come, bounds included.
bool Within(double v, double b1, double b2) {
    const double low = b1 < b2 ? b1 : b2;
    const double high = b1 < b2 ? b2 : b1;
    return v >= low && v <= high;
}

struct Cell {
    double x1, x2, y1, y2;
};

bool InCell(const PathObject* o, bool autoStart, const Cell& c) {
    const P s = Start(o);
    if (Within(s.x, c.x1, c.x2) && Within(s.y, c.y1, c.y2)) return true;
    if (!autoStart) return false;
    const P e = End(o);
    if (Within(e.x, c.x1, c.x2) && Within(e.y, c.y1, c.y2)) return true;
    if (!Closed(o)) return false;
    const double lowX = c.x1 < c.x2 ? c.x1 : c.x2, highX = c.x1 < c.x2 ? c.x2 : c.x1;
    const double lowY = c.y1 < c.y2 ? c.y1 : c.y2, highY = c.y1 < c.y2 ? c.y2 : c.y1;
    // With autoStart a closed object may begin at another segment, so a box that merely touches
    // the cell is enough, even when no vertex lies inside.
    return !(o->maxX < lowX) && !(o->minX > highX) && !(o->maxY < lowY) && !(o->minY > highY);
}

// The candidate start of one object: head segment, reverse flag, distance.
struct Choice {
    PathSegment* seg;
    bool reverse;
    double d;
};

Choice Choose(PathObject* o, bool autoStart, P p) {
    // Only a strictly smaller distance replaces this candidate, so on a tie the head wins, then
    // the segment nearest after it, and an open object is not reversed.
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

void OrderNearestNext(std::list<PathObject*>& cell, bool autoStart, P& p, std::vector<PathObject*>& out) {
    while (!cell.empty()) {
        auto best = cell.begin();
        Choice bestChoice = Choose(*best, autoStart, p);
        for (auto it = std::next(cell.begin()); it != cell.end(); ++it) {
            const Choice c = Choose(*it, autoStart, p);
            // Strict again: equal distances keep the object that came first in the ring.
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
        // Read after the turn, because End depends on the head segment just set. The next cell
        // starts from this point too.
        p = End(o);
        cell.erase(best);
    }
}

// Another row or cell follows while (b1 <= max or b2 <= max) and (min <= b1 or min <= b2).
bool GoesOn(double b1, double b2, double minV, double maxV) {
    // For 0 to 250 and cells of 100 going up, (200, 400) still counts and (300, 500) ends the row;
    // going down, (-50, -250) ends it.
    return (b1 <= maxV || b2 <= maxV) && (minV <= b1 || minV <= b2);
}

} // namespace

PathObject* ReferenceLink(const std::vector<PathObject*>& objects) {
    const std::size_t n = objects.size();
    if (n == 0) return nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        objects[i]->next = objects[(i + 1) % n];
        objects[(i + 1) % n]->prev = objects[i];
    }
    return objects[0];
}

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

    double cellWidth = settings.cellWidth, bandHeight = settings.bandHeight;
    if (settings.defaultBands) {
        // Rounds to the nearest 300 objects: 449 give one band, 450 give two.
        long k = (static_cast<long>(untaken.size()) + 150) / 300;
        if (k < 1) k = 1;
        cellWidth = (maxX - minX) + 100.0;
        bandHeight = (maxY - minY + 50.0) / static_cast<double>(k);
    }

    const bool autoStart = settings.autoStart != 0;
    std::vector<PathObject*> out;
    P p{settings.startX, settings.startY};
    int direction = std::fabs(settings.startX - maxX) < std::fabs(settings.startX - minX) ? -1 : 1;
    Cell c{};
    if (settings.startSide == 0) {
        c.y1 = minY - kMargin;
        c.y2 = minY + bandHeight;
    } else {
        c.y1 = maxY + kMargin;
        c.y2 = maxY - bandHeight;
    }
    const double rowStep = settings.startSide == 0 ? bandHeight : -bandHeight;
    do {
        if (direction > 0) {
            c.x1 = minX - kMargin;
            c.x2 = minX + cellWidth;
        } else {
            c.x1 = maxX + kMargin;
            c.x2 = maxX - cellWidth;
        }
        bool rowTook = false;
        do {
            std::list<PathObject*> cell;
            for (auto it = untaken.begin(); it != untaken.end();) {
                if (InCell(*it, autoStart, c)) {
                    cell.push_back(*it);
                    it = untaken.erase(it);
                } else {
                    ++it;
                }
            }
            if (!cell.empty()) {
                OrderNearestNext(cell, autoStart, p, out);
                rowTook = true;
            }
            // Both edges move by cellWidth though the first cell is kMargin wider, so neighbours
            // overlap by kMargin. Taken objects have left the list and cannot be taken twice.
            c.x1 += direction * cellWidth;
            c.x2 += direction * cellWidth;
        } while (GoesOn(c.x1, c.x2, minX, maxX));
        // An empty row keeps the direction, so only rows that took objects alternate.
        if (rowTook) direction = -direction;
        c.y1 += rowStep;
        c.y2 += rowStep;
    } while (GoesOn(c.y1, c.y2, minY, maxY));
    // Objects no cell took follow in ring order with their segments unturned, so none is lost.
    out.insert(out.end(), untaken.begin(), untaken.end());
    return ReferenceLink(out);
}

} // namespace tressle::test
