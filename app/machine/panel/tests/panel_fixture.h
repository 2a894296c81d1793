// A document list with the layer callbacks and a selection, for the layer
// lists' rows and the head anchor.
#pragma once

#include "groups/select_shape.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "layers/layer_visible.h"
#include "services/document_hooks.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"

#include <gtest/gtest.h>

class PanelDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        InstallLayerCallbacks(document);
        g_ShapeList = &document;
        g_Selection = &selection;
    }
    void TearDown() override
    {
        selection.RemoveAllChildren();
        document.DeleteAll();
        Reset();
    }
    static void Reset()
    {
        g_ShapeList = nullptr;
        g_Selection = nullptr;
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        ShowAllLayerFlags();
    }
    CShape* AddRect(float x, float y, float w, float h, qm::COLORREF color)
    {
        qm::Path path;
        path.AddRectangle({x, y, w, h});
        auto* shape = new CShape(path);
        shape->StoreLayerColor(color);
        document.AddTail(shape);
        return shape;
    }
    static LayerParam& Layer(qm::COLORREF color) { return g_LayerTable[static_cast<std::size_t>(FindLayerByColor(color))]; }

    CShapeList document;
    CSelectShape selection;
};
