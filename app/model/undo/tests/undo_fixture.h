// A document list with the layer callbacks, a history and a document that
// counts its modified marks; the drawing as bytes for exact comparison.
#pragma once

#include "groups/select_shape.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "services/document_hooks.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"
#include "shape/project_file_version.h"
#include "undo/undo_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Gives each undo test a fresh drawing, selection, history and mark counter. SetUp resets the
// shared globals, then points them at the fixture's own members; TearDown empties those members
// while the globals still point at them, and only then detaches and resets. Tests build a drawing
// with AddRect, record steps in the history and compare DrawingBytes or Ids around a replay.
class CountingDocument : public ActiveDocument {
public:
    void SetModifiedFlag(bool modified) override { marks += modified ? 1 : 0; }
    int marks = 0;
};

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        InstallLayerCallbacks(document);
        g_ShapeList = &document;
        g_Selection = &selection;
        SetActiveDocument(&active);
    }
    void TearDown() override
    {
        // The selection only points at shapes that the document deletes, so it must let go of them
        // before DeleteAll.
        selection.RemoveAllChildren();
        history.Clear();
        document.DeleteAll();
        SetActiveDocument(nullptr);
        Reset();
    }
    static void Reset()
    {
        g_DrawScale = 1.0;
        g_ShapeList = nullptr;
        g_Selection = nullptr;
        // Ids restart in each test, so the first shape added gets id 1 and expected ids can be
        // written out.
        g_NextShapeId = 1;
        g_ProjectFileVersion = PROJECT_FILE_MAGIC;
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        TakeLayerRefusals();
    }

    CShape* AddRect(float x, float y, float w, float h, qm::COLORREF color = 0x0000FF)
    {
        qm::Path path;
        path.AddRectangle({x, y, w, h});
        auto* shape = new CShape(path);
        shape->StoreLayerColor(color);
        document.AddTail(shape);
        return shape;
    }

    // Every object's id, type byte and project-file record, in drawing order.
    std::vector<std::uint8_t> DrawingBytes() const
    {
        std::vector<std::uint8_t> bytes;
        qm::ByteWriter out(bytes);
        for (const CShape* shape : document) {
            // With the id in the bytes, a shape that came back under a new id would fail the
            // comparison even with an identical outline.
            out.i32(shape->GetId());
            out.u8(static_cast<std::uint8_t>(shape->GetType()));
            shape->SaveLoad(out);
        }
        return bytes;
    }

    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const CShape* shape : document)
            ids.push_back(shape->GetId());
        return ids;
    }

    CShapeList document;
    CSelectShape selection;
    CUndoHistory history;
    CountingDocument active;
};
