/*
 * Turns shapes into offset outlines: each path is flattened into figures, each figure is offset on
 * a chosen side, and the results go to the tail of a list. OffsetOutline takes the side from its
 * caller, while OffsetShapes works it out for each figure from the requested kind. Images and
 * distances that are not finite and positive add nothing.
 */
#include "offset/offset_shapes.h"

#include "figures_p.h"
#include "offset_figure_p.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <cmath>

namespace {

using offset_detail::FlatFigure;

constexpr float kSideFlatness = 0.1f;
constexpr float kOutlineFlatness = 0.01f;

bool UsableDistance(float distance) { return std::isfinite(distance) && distance > 0; }

bool Offsettable(const CShape& shape) { return shape.GetType() != SHAPE_IMAGE; }

void Append(const std::vector<CShape*>& shapes, CShapeList& list)
{
    for (CShape* s : shapes)
        list.AddTail(s);
}

} // namespace

// Judged by the first figure alone; a path that gives no figures yields 0.
int IsLeftSideOutside(const CShape& shape)
{
    const std::vector<FlatFigure> figures = offset_detail::FlattenedFigures(shape.GetPath(), kSideFlatness);
    return figures.empty() ? 0 : offset_detail::FigureLeftSideOutside(figures.front());
}

void OffsetOutline(const CShape& shape, CShapeList& result, int side, int cornerType, float distance)
{
    if (!Offsettable(shape) || !UsableDistance(distance))
        return;
    std::vector<CShape*> shapes;
    // One scratch serves all figures in turn, so its buffers are reused.
    offset_detail::FigureScratch scratch;
    for (const FlatFigure& f : offset_detail::FlattenedFigures(shape.GetPath(), kOutlineFlatness))
        offset_detail::OffsetFigure(f, side != 0 ? 1 : 0, cornerType != 0, distance, scratch, shapes);
    Append(shapes, result);
}

void OffsetShapes(CShapeList& in, CShapeList& out, int kind, int cornerType, float distance)
{
    if (kind < OFFSET_INSIDE || kind > OFFSET_BOTH || !UsableDistance(distance))
        return;
    const bool arcs = cornerType != 0;
    offset_detail::FigureScratch scratch;
    for (const CShape* shape : in) {
        if (!Offsettable(*shape))
            continue;
        // Each path is flattened twice: the coarser figures only tell which side is outside, the
        // finer ones are offset. The two lists are matched by index, and a figure without a coarse
        // partner keeps 0.
        const std::vector<FlatFigure> sides = offset_detail::FlattenedFigures(shape->GetPath(), kSideFlatness);
        const std::vector<FlatFigure> figures = offset_detail::FlattenedFigures(shape->GetPath(), kOutlineFlatness);
        std::vector<int> outside(figures.size());
        for (std::size_t i = 0; i < figures.size() && i < sides.size(); ++i)
            outside[i] = offset_detail::FigureLeftSideOutside(sides[i]);
        std::vector<CShape*> results;
        // OFFSET_BOTH passes both tests, so a shape's outer outlines come before its inner ones. A
        // figure with outside 1 is offset on side 0 here and on side 1 in the second pass.
        if (kind != OFFSET_INSIDE)
            for (std::size_t i = 0; i < figures.size(); ++i)
                offset_detail::OffsetFigure(figures[i], outside[i] ? 0 : 1, arcs, distance, scratch, results);
        if (kind != OFFSET_OUTSIDE)
            for (std::size_t i = 0; i < figures.size(); ++i)
                offset_detail::OffsetFigure(figures[i], outside[i], arcs, distance, scratch, results);
        Append(results, out);
    }
}
