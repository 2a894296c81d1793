// Helpers shared by the path tests.
#pragma once

#include "path2d/path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qm::test {

inline std::vector<PointF> PointsOf(const Path& p) { return {p.Points().begin(), p.Points().end()}; }
inline std::vector<std::uint8_t> TypesOf(const Path& p) { return {p.Types().begin(), p.Types().end()}; }

// Coordinates are compared within tol, 1e-5 unless the caller gives another.
inline void ExpectPoints(const Path& path, const std::vector<PointF>& want, float tol = 1e-5f)
{
    // The loop indexes the path by the positions of want, so a differing count has to end the
    // helper here. ASSERT leaves this function alone; the calling test goes on.
    ASSERT_EQ(path.PointCount(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(path.Points()[i].x, want[i].x, tol) << "point " << i;
        EXPECT_NEAR(path.Points()[i].y, want[i].y, tol) << "point " << i;
    }
}

} // namespace qm::test
