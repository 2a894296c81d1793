// A document with squares, a drawing view of a given size, and synthetic
// input for it.
#pragma once

#include "document/tessel_doc.h"
#include "groups/select_shape.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "undo/undo_history.h"
#include "view/tessel_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace viewtest {

// Gives each test default settings, an empty undo history and its own document and view. The
// drawing and selection are globals that outlive a test, so the destructor has to empty them.
class ViewFixture : public ::testing::Test {
protected:
    ViewFixture()
    {
        ResetAllSettingsToDefaults();
        g_UndoHistory.Clear();
        g_DrawScale = 1.0;
    }
    ~ViewFixture() override
    {
        // Runs while view and doc still exist, as members are destroyed after this body. The
        // selection goes first because it refers to the shapes.
        g_Selection->RemoveAllChildren();
        g_ShapeList->DeleteAll();
        g_UndoHistory.Clear();
    }

    // Handles the pending resize and show events before returning, so the geometry is fitted when
    // the test goes on.
    void Show(int width, int height)
    {
        view.resize(width, height);
        view.show();
        QCoreApplication::processEvents();
    }

    // x and y give the corner with the smallest coordinates, and the shape goes last in drawing
    // order. The list keeps it; the returned pointer ends with DeleteAll.
    CShape* AddSquare(float x, float y, float side)
    {
        qm::Path path;
        path.AddRectangle({x, y, side, side});
        auto* shape = new CShape(path);
        g_ShapeList->AddTail(shape);
        return shape;
    }

    QImage Grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The client pixel of a device point (mm).
    QPoint ClientOf(double x, double y) const
    {
        // The origin is rounded but the offset is cut toward zero: in a 1000 x 800 view, x 20
        // gives 20.89, so pixel 30 + 20 = 50.
        const ViewGeometry& g = view.Geometry();
        return {static_cast<int>(std::lround(g.originX)) + static_cast<int>(x / g.MmPerPixel()),
                static_cast<int>(std::lround(g.originY)) + static_cast<int>(y / g.MmPerPixel())};
    }

    // With release false the key stays down, as a held Ctrl needs.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool release = true)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(&view, &press);
        if (release) {
            QKeyEvent up(QEvent::KeyRelease, key, mods);
            QCoreApplication::sendEvent(&view, &up);
        }
    }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, mods);
        QCoreApplication::sendEvent(&view, &event);
    }

    void Wheel(QPointF at, int delta)
    {
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
    }

    CTesselDoc doc;
    CTesselView view;
};

} // namespace viewtest
