// Offset cases read from the text fixtures of tests/data.
//
// A fixture file holds shapes and cases; '#' starts a comment.
//   shape <name>
//   figure open|closed
//   x y                          a line point (the first starts the figure)
//   c x1 y1 x2 y2 x3 y3          a cubic Bezier
//   end                          ends the figure
//   endshape
//   case <name> shape=<name> kind=0|1|2 corner=0|1 d=<distance>
//        tol=<distance tolerance> count=<results> orient=<o>[,<o>...]
//        (o: same, other or any: the turn of each ring against its source,
//        one word for all rings or one a ring in result order)
//        oracle=yes|no area=<relative area tolerance>
//        fragments=<open results of a closed source, and why, in a comment>
// A case that leaves the oracle out says why in a comment above it.
#pragma once

#include "path2d/path.h"

#include <map>
#include <string>
#include <vector>

namespace offset_test {

struct OffsetCase {
    std::string name;
    std::string shape;
    int kind = 1;
    int corner = 1;
    float distance = 1;
    double tolerance = 0.01;
    int count = -1;
    std::vector<std::string> orient{"same"};
    bool oracle = false;
    double areaTolerance = 0.01;
    int fragments = 0;
};

struct Fixture {
    std::map<std::string, qm::Path> shapes;
    std::vector<OffsetCase> cases;
};

// Reads tests/data/<file>; a fault names its line and fails the test.
Fixture ReadFixture(const std::string& file);

} // namespace offset_test
