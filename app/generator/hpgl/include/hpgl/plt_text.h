// The HPGL text of an export: a fixed header, one pen a layer, every shape
// as pen-up and pen-down moves of its flattened outline in plotter units.
#pragma once

#include "path2d/path.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The shapes of one pen, in drawing order.
using PltPen = std::vector<const qm::Path*>;

// The text for pens 1..n. A point (x, y) in mm is written as
// trunc(m * x), trunc(m * (height - y)) with m = pltUnit / 25.4 (units per
// mm). Each figure starts with a pen-up move; a closed figure of more than
// two points whose last point is not its first is closed by one more
// pen-down move to its first point. Shapes of fewer than two points write
// nothing. No value: a coordinate does not fit a plotter integer.
std::optional<std::string> FormatPltText(std::span<const PltPen> pens, float height, float pltUnit);
