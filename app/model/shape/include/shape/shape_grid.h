// ShapeGrid: a grid over the bounds of one list's shapes, for searches at a
// point that must still meet the shapes in list order. Candidates() gives,
// in list order, every shape whose bounds meet a box, and a few more; the
// caller tests each as it would in a walk of the whole list.
#pragma once

#include <cstdint>
#include <vector>

class CShape;
class CShapeList;

class ShapeGrid {
public:
    explicit ShapeGrid(const CShapeList& list);

    // Appends the candidates for the box [x0, x1] x [y0, y1] (device
    // units), head first.
    void Candidates(double x0, double y0, double x1, double y1, std::vector<CShape*>& out) const;

private:
    struct CellRange {
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    CellRange RangeOf(double x0, double y0, double x1, double y1) const;
    int Column(double x) const;
    int Row(double y) const;

    std::vector<CShape*> shapes_; // list order
    double originX_ = 0.0;
    double originY_ = 0.0;
    double cell_ = 1.0;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::uint32_t> cellStart_; // per cell, into cellItems_; one more at the end
    std::vector<std::uint32_t> cellItems_; // list places, ascending within a cell
    std::vector<std::uint32_t> everywhere_; // shapes met by every box: very large or not finite
};
