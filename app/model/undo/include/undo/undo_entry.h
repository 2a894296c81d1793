// One recorded object of an undo step.
#pragma once

#include "platform/win_types.h"
#include "shape/shape.h"

#include <memory>

enum UndoKind : int {
    UNDO_ADDED = 0,
    UNDO_DELETED = 1,
    UNDO_CHANGED = 2,
};

struct UndoEntry {
    int kind = UNDO_CHANGED;
    int id = 0;                // the object's id; 0 for an entry whose object was gone
    qm::COLORREF color = 0;    // kinds 1 and 2
    int arrayGroup = 0;
    int arrayColumn = 0;
    int arrayRow = 0;
    // Kinds 1 and 2: the object as it was, of its own class, with its id,
    // group ids, lead values and array values. An image's copy shares its
    // pixel buffer. A deleted object is given back to the document as it is.
    std::unique_ptr<CShape> state;
    // Kind 1: the id of the object that followed it in the drawing order, 0
    // when it was the last one or not in the document. Kind 0: set by a
    // replay that takes the object out, to the same for its inverse entry.
    int nextId = 0;
};

// A copy of the object with its id, group ids, leads, array values and
// shown flag; making it uses no new object id.
std::unique_ptr<CShape> CopyShapeState(const CShape& shape);

// CopyShapeState written over `spare`, a copy that no step holds any more,
// for two plain vector objects (it keeps its memory); false, with nothing
// done, for others.
bool CopyShapeStateOver(CShape& spare, const CShape& shape);

// Puts the recorded outline (and an image's bitmap) back into `target`,
// leaving its colour, group ids, leads and array values alone.
void RestoreShapeContent(CShape& target, const CShape& state);

// For two plain vector objects, CopyShapeState of `target` into `state` and
// RestoreShapeContent of the old `state` into `target` in one, moving the
// outlines instead of copying them; false, with nothing done, for others.
bool ExchangeShapeContent(CShape& target, CShape& state);
