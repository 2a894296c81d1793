// The placement of a block copy: a plane affine map, and ring objects copied
// through it. Straight pieces map by their ends; arcs and circles stay arcs
// and circles under a map that keeps shapes (turns, mirrors, even scales)
// and are flattened into straight pieces under any other.
#pragma once

#include "ring_builder.h"

#include <cstddef>

namespace fennick {

// x' = a*x + b*y + tx, y' = c*x + d*y + ty.
struct DxfAffine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    void Apply(double& x, double& y) const
    {
        const double px = x;
        x = a * px + b * y + tx;
        y = c * px + d * y + ty;
    }
    double Determinant() const { return a * d - b * c; }
    // True when lengths scale alike in every direction.
    bool KeepsShape() const;
    // Finite and not collapsing the plane to a line.
    bool Usable() const;
};

// outer(inner(p)).
DxfAffine Compose(const DxfAffine& outer, const DxfAffine& inner);

// The map of an insert: insertion + R(rotation) * S(sx, sy) * (p - base),
// then x negated when mirrored (an extrusion of (0, 0, -1)).
DxfAffine InsertMap(double insertX, double insertY, double baseX, double baseY, double sx, double sy,
                    double rotationDegrees, bool mirrored);

// A copy of the ring mapped by m; its segment count goes to segments.
OwnedObject MapObjects(const PathObject* ring, const DxfAffine& m, std::size_t& segments);

} // namespace fennick
