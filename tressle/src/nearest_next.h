// Greedy nearest-next order of the objects of one cell.
#pragma once

#include <vector>

#include "object_table.h"

namespace tressle {

// Reorders the cell's objects (given in ring order): from p, repeatedly the
// object whose chosen start is nearest, the one met first on ties; each winner
// gets its start applied and p becomes its end point.
void OrderNearestNext(ObjectTable& table, std::vector<ObjectTable::Id>& cell, bool autoStart, PathPoint& p);

} // namespace tressle
