// What the document list's notifications do to the layer table; the shape
// list's callbacks OnShapeListAdded, OnShapeListRemoved, OnShapeListEmptied
// and OnShapeListMerged are thin wrappers over these. `documentList` is true
// when the list that raised the notification is the document's (g_ShapeList):
// only that list's contents are counted as the document's objects.
#pragma once

#include "layers/layer_client.h"

// One object was added: it is counted and attached. Returns AttachLayer's result.
int NoteLayerObjectAdded(LayerClient& object, bool documentList);

// One object was removed: it is no longer counted and releases its layer.
// Returns ReleaseLayer's result.
int NoteLayerObjectRemoved(LayerClient& object, bool documentList);

// The document list was emptied: every slot goes out of use.
void NoteDocumentLayersEmptied();

// An object of a merged list: as NoteLayerObjectAdded.
inline int NoteLayerObjectMerged(LayerClient& object, bool documentList)
{
    return NoteLayerObjectAdded(object, documentList);
}
