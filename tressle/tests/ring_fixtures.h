// Small work-path fixtures for the ordering tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "rings/path_ring.h"

namespace tressle::test {

struct XY {
    double x, y;
};

// A polyline through the points (closed when the last equals the first).
PathObject* MakePolyline(const std::vector<XY>& points);
// Closed axis-aligned rectangle starting at its low corner, counter-clockwise.
PathObject* MakeRect(double x0, double y0, double x1, double y1);

// Owns a ring and frees it with the ring operations.
class Ring {
public:
    Ring() = default;
    explicit Ring(const std::vector<PathObject*>& objects);
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;
    Ring(Ring&& other) noexcept : head(other.head) { other.head = nullptr; }
    ~Ring() { FreePathObjects(head); }
    void Add(PathObject* o) { AppendPathObject(&head, o); }
    std::vector<PathObject*> Objects() const;
    Ring Copy() const;
    PathObject* head = nullptr;
};

// What an object looks like: its segment records and their end points.
struct ObjectShape {
    std::vector<PathSegment*> segments;
    std::vector<double> coords; // start x, start y, end x, end y per segment
};
ObjectShape ShapeOf(const PathObject* o);

// Pins a ring before ordering and checks the result afterwards: the same
// objects in some order, each closed one's segments a rotation, each open one
// unchanged or exactly reversed, no segment added or lost.
class RingSnapshot {
public:
    explicit RingSnapshot(const Ring& ring);
    // Empty when the ring passes; otherwise what is wrong.
    std::string Check(const PathObject* head) const;
    // Position in the original ring of each object of the ordered ring.
    std::vector<int> Order(const PathObject* head) const;

private:
    std::vector<const PathObject*> objects_;
    std::vector<ObjectShape> shapes_;
};

// Everything of an ordered ring that the order decides, for exact comparison
// of two orderings of copies of one ring.
std::vector<double> Signature(const PathObject* head, const std::vector<const PathObject*>& original);

// Random layer: closed polygons and open polylines, some on an integer grid
// (equal distances), some nested. With gaps, some polygons have a segment
// (not the head) that starts off its predecessor's end: closed as read, open
// once turned to start there, and then free to be reversed.
Ring RandomRing(std::mt19937_64& rng, int objects, bool gaps = false);

} // namespace tressle::test
