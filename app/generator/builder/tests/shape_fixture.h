// Drawing objects for builder tests: polylines as CShapes on a colour, kept
// in a document list that owns them for the test.
#pragma once

#include "path2d/path.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace builder_test {

// Owns its shapes while the list and g_ShapeList hold plain pointers, so a copy would share those
// pointers; copying is therefore off.
class TestDrawing {
public:
    TestDrawing() = default;
    TestDrawing(const TestDrawing&) = delete;
    TestDrawing& operator=(const TestDrawing&) = delete;
    ~TestDrawing()
    {
        // The list is emptied while the shapes still exist: shapes_ is declared after it and so is
        // destroyed first.
        list.RemoveAll();
        // Another drawing may have become the document since, and then it stays so.
        if (g_ShapeList == &list)
            g_ShapeList = nullptr;
    }

    CShape& Add(qm::COLORREF color, std::initializer_list<qm::PointF> points, bool closed)
    {
        qm::Path path;
        path.AddLines(std::vector<qm::PointF>(points));
        if (closed)
            path.CloseFigure();
        return AddPath(color, path);
    }
    CShape& AddPath(qm::COLORREF color, const qm::Path& path)
    {
        return AddShape(color, std::make_unique<CShape>(path));
    }
    CShape& AddShape(qm::COLORREF color, std::unique_ptr<CShape> owned)
    {
        // The shapes sit behind unique_ptr, so the returned reference stays valid when the vector
        // grows.
        shapes_.push_back(std::move(owned));
        CShape& shape = *shapes_.back();
        shape.StoreLayerColor(color);
        list.AddTail(&shape);
        return shape;
    }
    void MakeDocument() { g_ShapeList = &list; }

    CShapeList list;

private:
    std::vector<std::unique_ptr<CShape>> shapes_;
};

} // namespace builder_test
