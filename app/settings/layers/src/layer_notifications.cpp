/*
 * Keeps the document's object counts and the layers' in-use state in step as objects come and go.
 */
#include "layers/layer_notifications.h"

#include "color_index_p.h"
#include "document_layer_use_p.h"
#include "settings/settings_globals.h"

int NoteLayerObjectAdded(LayerClient& object, bool documentList)
{
    if (documentList)
        DocumentLayerUse::Add(object);
    return object.AttachLayer();
}

int NoteLayerObjectRemoved(LayerClient& object, bool documentList)
{
    if (documentList)
        DocumentLayerUse::Remove(object);
    // The count must drop first, since ReleaseLayer keeps a slot whose colour is still counted.
    return object.ReleaseLayer();
}

void NoteDocumentLayersEmptied()
{
    DocumentLayerUse::Clear();
    for (LayerParam& layer : g_LayerTable)
        layer.InUse = 0;
    NoteLayerOutOfUse();
}
