// A document list with the layer callbacks, a selection and square shapes
// for the group and selection tests; globals back at their start values.
#pragma once

#include "groups/select_shape.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"
#include "shape/project_file_version.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Gives each test its own document and selection and points g_ShapeList and g_Selection at them.
// AddRect hands its shapes to the document, which deletes them in TearDown; the selection merely
// refers to them. Reset runs before and after a test, so globals changed by one do not reach the
// next.
class GroupsTest : public ::testing::Test {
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
        // Members are released while they still exist, then destroyed. Reset follows and clears
        // the global pointers before the lists themselves go away.
        selection.RemoveAllChildren();
        document.DeleteAll();
        Reset();
    }
    static void Reset()
    {
        g_DrawScale = 1.0;
        g_ShapeList = nullptr;
        g_Selection = nullptr;
        // The first group made in a test therefore gets id 1.
        g_NextGroupId = 0;
        g_ProjectFileVersion = PROJECT_FILE_MAGIC;
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        TakeLayerRefusals();
    }

    // A closed axis-aligned rectangle added to the document.
    CShape* AddRect(float x, float y, float w, float h, qm::COLORREF color = 0x0000FF,
                    std::initializer_list<int> groups = {})
    {
        qm::Path path;
        path.AddRectangle({x, y, w, h});
        auto* shape = new CShape(path);
        // Colour and group ids are in place before the shape joins the list.
        shape->StoreLayerColor(color);
        shape->GroupIds().assign(groups);
        document.AddTail(shape);
        return shape;
    }

    CShapeList document;
    CSelectShape selection;
};

inline void ExpectRect(const qm::RectF& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}
