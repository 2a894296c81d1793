// Look-ups in the document's list for recording and replaying a step. Few
// look-ups walk the list; many build an index once, so a step over every
// object of a large drawing stays linear.
#pragma once

#include "step_index_p.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <cstddef>
#include <unordered_map>

// Steps with more entries than this index the list first.
constexpr std::size_t kIndexAbove = 8;

// Objects by id, kept in step while a replay adds and removes them.
class DocumentById {
public:
    // Many look-ups enter the objects whose ids `index` covers, which the
    // caller has reset for the step; few walk the list.
    DocumentById(const CShapeList& list, std::size_t lookups, StepIndex& index);
    POSITION Find(int id) const;
    void Added(int id, POSITION position);
    void Removed(int id);

private:
    const CShapeList& list_;
    bool indexed_;
    StepIndex& index_;
};

// The id of the object after a given one in the list.
class DocumentOrder {
public:
    DocumentOrder(const CShapeList* list, std::size_t lookups);
    // 0 when the object is the last one or not in the list.
    int NextIdOf(const CShape& shape) const;

private:
    const CShapeList* list_;
    bool indexed_;
    std::unordered_map<const CShape*, POSITION> index_;
};

// The id of the object after `position`, 0 at the end.
int NextIdAfter(POSITION position);
