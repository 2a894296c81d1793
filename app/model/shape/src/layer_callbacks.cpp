/*
 * Keeps the layers' bookkeeping in step with shape lists: InstallLayerCallbacks fills a list's
 * after slots, so the handlers run once the change is made. Changes to the document's list also
 * refresh the layer list, for single objects only when the layer call returned nonzero.
 */
#include "shape/layer_callbacks.h"

#include "layers/layer_notifications.h"
#include "services/document_hooks.h"
#include "shape/shape.h"

namespace {

// Without the null test, a null list would pass for the document's while g_ShapeList is still
// null.
bool IsDocument(const CShapeList* list) { return list != nullptr && list == g_ShapeList; }

} // namespace

int OnShapeListAdded(CShapeList* list, CShape* object, POSITION /*position*/)
{
    if (list->IsMovingEntry())
        return 0;
    const int changed = NoteLayerObjectAdded(*object, IsDocument(list));
    if (changed != 0 && IsDocument(list))
        RefreshLayerList();
    return changed;
}

int OnShapeListRemoved(CShapeList* list, CShape* object, POSITION /*position*/)
{
    if (list->IsMovingEntry())
        return 0;
    const int changed = NoteLayerObjectRemoved(*object, IsDocument(list));
    if (changed != 0 && IsDocument(list))
        RefreshLayerList();
    return changed;
}

int OnShapeListEmptied(CShapeList* list)
{
    if (IsDocument(list)) {
        NoteDocumentLayersEmptied();
        RefreshLayerList();
        return 1;
    }
    for (CShape* object : *list)
        object->ReleaseLayer();
    return 0;
}

int OnShapeListMerged(CShapeList* list, CShapeList* added)
{
    // Walks `added`, which keeps its objects through the merge, so members the list already had
    // are not noted again.
    for (CShape* object : *added)
        NoteLayerObjectMerged(*object, IsDocument(list));
    if (IsDocument(list))
        RefreshLayerList();
    return 0;
}

void InstallLayerCallbacks(CShapeList& list)
{
    list.after.removeAll = OnShapeListEmptied;
    list.after.addListAtHead = OnShapeListMerged;
    list.after.addListAtTail = OnShapeListMerged;
    list.after.addOne = OnShapeListAdded;
    list.after.removeOne = OnShapeListRemoved;
}
