// How a double-head program divides the shapes of one list between the two
// heads. Array copies (group number above 0) are split by column into a left
// and a right half: one head works one half while the other follows at the
// distance dx between the halves (a dual output). Every other shape, and
// every group that cannot be worked that way, is left to single outputs.
#pragma once

#include "path2d/geometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Where a shape of the list stands in its array.
struct ArrayPlace {
    int group = 0; // array-copy group number; 0 or less: no array copy
    int column = 0;
    int row = 0;
};

// One dual output: the shapes of each half (indices into the list, in list
// order) and the distance from the left corner cell to the right one.
struct DualGroup {
    std::vector<std::size_t> left;
    std::vector<std::size_t> right;
    double dx = 0.0;
};

struct WorkDivision {
    std::vector<DualGroup> duals;       // in the order of each group's first shape
    std::vector<std::size_t> remainder; // left to single outputs, in the order taken
};

// The division of the list. A group becomes a dual output when dx is at
// least `headDistance`, both corner cells (the largest row of each half's
// first column) hold shapes, and the right half repeats the left half cell
// by cell: the same cells, the same count of shapes in each, every shape's
// bounds those of its counterpart shifted by dx (within 0.001 mm). Of an odd
// count of columns the rightmost goes to the remainder; a group that is not
// worked dual goes there whole, so every shape is worked exactly once.
// `places` and `bounds` hold one entry a shape of the list.
WorkDivision DivideWork(std::span<const ArrayPlace> places, std::span<const qm::RectF> bounds,
                        double headDistance);

// The column where the right half starts: the middle of the column range,
// raised to the next whole column.
std::int64_t MiddleColumn(std::int64_t smallest, std::int64_t largest);

// The heads' lists of the remainder: head 2 takes the shapes whose centre x
// lies beyond half of the table width `rangeX`, head 1 the others.
struct HeadLists {
    std::vector<std::size_t> head1;
    std::vector<std::size_t> head2;
};
HeadLists SplitByHead(std::span<const qm::RectF> bounds, std::span<const std::size_t> remainder, double rangeX);
