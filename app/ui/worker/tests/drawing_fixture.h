// A document with the default settings for the job tests: the drawing is
// g_ShapeList, layer slots are put into use by colour.
#pragma once

#include "document/tessel_doc.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace worker_test {

using Points = std::vector<qm::PointF>;

inline std::unique_ptr<CShape> Polyline(const Points& points, qm::COLORREF color, bool closed)
{
    qm::Path path;
    path.AddLines(points);
    if (closed)
        path.CloseFigure();
    auto shape = std::make_unique<CShape>(path);
    shape->StoreLayerColor(color);
    return shape;
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllSettingsToDefaults();
        InvalidateLayerIndex();
        doc = std::make_unique<CTesselDoc>();
    }
    void TearDown() override
    {
        doc.reset();
        ResetAllSettingsToDefaults();
        InvalidateLayerIndex();
    }

    static void UseLayer(int slot, qm::COLORREF color, int mode = WORK_MODE_CUT)
    {
        LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        layer.InUse = 1;
        layer.Color = color;
        layer.WorkMode = mode;
        layer.OrderKey = slot;
        InvalidateLayerIndex();
    }

    // Adds a polyline to the drawing, which owns it.
    CShape* Add(const Points& points, qm::COLORREF color = 0x0000FF, bool closed = false)
    {
        CShape* shape = Polyline(points, color, closed).release();
        doc->Shapes().AddTail(shape);
        return shape;
    }

    std::unique_ptr<CTesselDoc> doc;
};

} // namespace worker_test
