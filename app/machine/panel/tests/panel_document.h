// A document list with the layer callbacks and a selection installed as the
// program's drawing, for the layer lists' and the head position's tests.
#pragma once

#include "groups/select_shape.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "layers/layer_visible.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"

namespace panel_test {

// The model's globals back at their defaults.
inline void ResetModel()
{
    g_ShapeList = nullptr;
    g_Selection = nullptr;
    ResetAllSettingsToDefaults();
    NoteDocumentLayersEmptied();
    ShowAllLayerFlags();
}

struct PanelDocument {
    PanelDocument()
    {
        ResetModel();
        InstallLayerCallbacks(document);
        g_ShapeList = &document;
        g_Selection = &selection;
    }
    ~PanelDocument()
    {
        selection.RemoveAllChildren();
        document.DeleteAll();
        ResetModel();
    }
    PanelDocument(const PanelDocument&) = delete;
    PanelDocument& operator=(const PanelDocument&) = delete;

    CShape* AddRect(float x, float y, float w, float h, qm::COLORREF color)
    {
        qm::Path path;
        path.AddRectangle({x, y, w, h});
        auto* shape = new CShape(path);
        shape->StoreLayerColor(color);
        document.AddTail(shape);
        return shape;
    }

    CShapeList document;
    CSelectShape selection;
};

} // namespace panel_test
