// The drawing of the layer lists' and the head anchor's tests.
#pragma once

#include "panel_document.h"

#include <gtest/gtest.h>

#include <memory>

// The drawing is built anew for each test and destroyed in TearDown, which also resets the model's
// globals.
class PanelDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { drawing = std::make_unique<panel_test::PanelDocument>(); }
    void TearDown() override { drawing.reset(); }
    CShape* AddRect(float x, float y, float w, float h, qm::COLORREF color) { return drawing->AddRect(x, y, w, h, color); }
    // The colour must have a layer: a lookup giving -1 would index far outside the table.
    static LayerParam& Layer(qm::COLORREF color) { return g_LayerTable[static_cast<std::size_t>(FindLayerByColor(color))]; }

    std::unique_ptr<panel_test::PanelDocument> drawing;
};
