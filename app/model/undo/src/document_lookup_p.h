// Look-ups in the document's list for recording and replaying a step. Few
// look-ups walk the list; many build an index once, so a step over every
// object of a large drawing stays linear.
#pragma once

#include "step_index_p.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <climits>
#include <cstddef>
#include <vector>

// Steps with more entries than this index the list first.
constexpr std::size_t kIndexAbove = 8;

// Objects by id, kept in step while a replay adds and removes them, with
// the answers of an index made of the list as it stood (the first of equal
// ids). Many look-ups index the objects whose ids `index` covers, which
// the caller has reset for the step, reading the list only as far as the
// look-ups need, so a step over the list in its order walks it once; few
// look-ups walk the list each. A step that leaves the list as it is and
// looks its objects up in the list's order with rising ids finds each at the
// next place and needs no index, until an id comes out of turn.
class DocumentById {
public:
    DocumentById(const CShapeList& list, std::size_t lookups, StepIndex& index, bool listStays = false);

    POSITION Find(int id)
    {
        if (!indexed_)
            return FindInList(id);
        if (inTurn_)
            return FindInTurn(id);
        return FindIndexed(id);
    }
    bool Indexed() const { return indexed_; }
    void Added(int id, POSITION position);
    void Removed(int id)
    {
        if (indexed_ && Find(id) != nullptr)
            index_.Place(id)->at = Gone();
    }

private:
    // The place of an id whose object has left the document.
    static POSITION Gone()
    {
        static char mark = 0;
        return reinterpret_cast<POSITION>(&mark);
    }
    POSITION FindInList(int id) const;
    // Find while the look-ups come in turn; the first out of turn reads the
    // index from the head.
    POSITION FindInTurn(int id);
    POSITION FindIndexed(int id)
    {
        IdPlace* place = index_.Place(id);
        if (place == nullptr)
            return nullptr;
        if (place->at == nullptr)
            ReadUpTo(*place);
        return place->at == Gone() ? nullptr : place->at;
    }
    // Reads the list on until `place` has its object or the list ends.
    void ReadUpTo(const IdPlace& place);

    const CShapeList& list_;
    bool indexed_;
    StepIndex& index_;
    POSITION unread_; // the first object not read yet
    bool inTurn_;
    long long lastInTurn_ = LLONG_MIN; // the id found last in turn
};

// The id of the object after a given one in the list.
class DocumentOrder {
public:
    DocumentOrder(const CShapeList* list, std::size_t lookups);
    // 0 when the object is the last one or not in the list.
    int NextIdOf(const CShape& shape) const;

private:
    struct Slot {
        const CShape* object = nullptr;
        POSITION at = nullptr;
    };
    // Open addressing by the object's address, sized once for the list.
    std::size_t Home(const CShape* object) const;
    POSITION Indexed(const CShape* object) const;

    const CShapeList* list_;
    bool indexed_;
    std::vector<Slot> slots_;
    int shift_ = 64;
};

// The id of the object after `position`, 0 at the end.
int NextIdAfter(POSITION position);
