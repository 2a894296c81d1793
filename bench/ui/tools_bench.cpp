// The mouse tools on large drawings: a cut-route hover, a snap search, a
// band over grouped shapes, a stretch or rotate preview frame, and the
// edit-node and snip tools' hovers, drag preview and node deletion.
#include "curves/node_edit.h"
#include "groups/select_shape.h"
#include "layers/layer_notifications.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"
#include "shape/shape.h"
#include "tools/outline_preview.h"
#include "tools/prep_tools.h"
#include "tools/selection_ops.h"
#include "tools/snap.h"
#include "tools/tool_set.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// `count` closed 20-node outlines of 2 mm on a grid 3 mm apart; groups of
// `groupSize` share an innermost id when groupSize > 0.
struct Drawing {
    CShapeList list;
    CSelectShape selection;

    // Sets process-wide globals, which the destructor clears or resets in part, so only one
    // Drawing may be alive at a time.
    Drawing(int count, int groupSize)
    {
        // Millimetres per view unit: view point (200, -200) is (100, -100) mm in the drawing.
        g_DrawScale = 0.5;
        ResetAllSettingsToDefaults();
        InstallLayerCallbacks(list);
        g_ShapeList = &list;
        g_Selection = &selection;
        for (int i = 0; i < count; ++i) {
            // Rows of 300 run downwards into negative y. 100,000 shapes make 334 rows, about 900 x
            // 1000 mm, or 1800 x 2000 view units; the hover points below are spread over that
            // range.
            const float cx = static_cast<float>(i % 300) * 3.0f;
            const float cy = -static_cast<float>(i / 300) * 3.0f;
            std::vector<qm::PointF> nodes;
            for (int k = 0; k < 20; ++k) {
                const double a = k * 2.0 * 3.14159265358979 / 20.0;
                nodes.push_back({cx + static_cast<float>(std::cos(a)), cy + static_cast<float>(std::sin(a))});
            }
            qm::Path path;
            path.AddLines(nodes);
            path.CloseFigure();
            auto* shape = new CShape(path);
            // Ids start at 1: with groups of 100, shapes 0 to 99 get id 1 and shapes 100 to 199
            // get id 2.
            if (groupSize > 0)
                shape->GroupIds() = {i / groupSize + 1};
            list.AddTail(shape);
        }
    }
    void SelectAll()
    {
        CShapeList all;
        for (CShape* s : list)
            all.AddTail(s);
        selection.SelectList(&all);
        // The temporary list only borrows the shapes. DeleteAll here would destroy those the
        // drawing still holds.
        all.RemoveAll();
    }
    ~Drawing()
    {
        // The selection lets go first, so it never holds pointers to deleted shapes. The globals
        // are cleared after the deletion, while both members still exist.
        selection.RemoveAllChildren();
        list.DeleteAll();
        g_ShapeList = nullptr;
        g_Selection = nullptr;
        NoteDocumentLayersEmptied();
    }
};

void BM_CutRouteHover(benchmark::State& state)
{
    Drawing d(100000, 0);
    int i = 0;
    for (auto _ : state) {
        // The steps 37 and 53 scatter the points in a repeatable way: i = 100 gives (100, -1300).
        // The walk version uses the same sequence, so the two times compare like with like.
        const tools::ViewPoint p{(i * 37) % 1800, -((i * 53) % 2000)};
        benchmark::DoNotOptimize(tools::OutlineShapeAt(p));
        ++i;
    }
}
BENCHMARK(BM_CutRouteHover)->Unit(benchmark::kMillisecond);

void BM_FindSnapPointAll(benchmark::State& state)
{
    Drawing d(100000, 0);
    int i = 0;
    for (auto _ : state) {
        qm::PointF out{};
        benchmark::DoNotOptimize(tools::FindSnapPointAll(nullptr, (i * 37) % 1800, -((i * 53) % 2000), 0.5, &out));
        ++i;
    }
}
BENCHMARK(BM_FindSnapPointAll)->Unit(benchmark::kMillisecond);

// The same searches as walks of the whole drawing (how they ran before the
// drawing's grid), for comparison in one run.
void BM_CutRouteHoverWalk(benchmark::State& state)
{
    Drawing d(100000, 0);
    int i = 0;
    for (auto _ : state) {
        const tools::ViewPoint p{(i * 37) % 1800, -((i * 53) % 2000)};
        CShape* hit = nullptr;
        // Takes the first match in list order. The bounds test comes first because it spares most
        // shapes the costlier hit test.
        for (CShape* shape : d.list)
            if (tools::NearBounds(*shape, p.x, p.y, 3.0, g_DrawScale) && shape->IsShown() != 0 &&
                shape->GetType() != SHAPE_IMAGE && shape->HitTest(p.x, p.y) != 0) {
                hit = shape;
                break;
            }
        benchmark::DoNotOptimize(hit);
        ++i;
    }
}
BENCHMARK(BM_CutRouteHoverWalk)->Unit(benchmark::kMillisecond);

void BM_FindSnapPointAllWalk(benchmark::State& state)
{
    Drawing d(100000, 0);
    int i = 0;
    for (auto _ : state) {
        qm::PointF out{};
        const int x = (i * 37) % 1800;
        const int y = -((i * 53) % 2000);
        bool found = false;
        // Stops at the first shape that yields a snap point, so a point near none costs a walk of
        // the whole list.
        for (const CShape* shape : d.list)
            if (shape->IsShown() != 0 && tools::NearBounds(*shape, x, y, 3.0, 0.5) &&
                tools::FindSnapPoint(shape, x, y, 0.5, &out, true)) {
                found = true;
                break;
            }
        benchmark::DoNotOptimize(found);
        ++i;
    }
}
BENCHMARK(BM_FindSnapPointAllWalk)->Unit(benchmark::kMillisecond);

// The first search after a change makes the grid again.
void BM_GridAfterAChange(benchmark::State& state)
{
    Drawing d(100000, 0);
    CShape* head = d.list.GetHead();
    float step = 0.001f;
    for (auto _ : state) {
        // The sign flips each time, so the head shape moves to and fro by 0.001 mm and does not
        // drift, however many iterations run. The move itself is timed too.
        head->Offset(step, 0.0f);
        step = -step;
        benchmark::DoNotOptimize(tools::OutlineShapeAt({900, -1000}));
    }
}
BENCHMARK(BM_GridAfterAChange)->Unit(benchmark::kMillisecond);

void BM_BandOverGroups(benchmark::State& state)
{
    Drawing d(100000, 100);
    for (auto _ : state) {
        // Without this, later iterations would start with the shapes already selected. The
        // clearing is inside the timed part.
        d.selection.RemoveAllChildren();
        // The shapes span about -2 to 1796 across and -2000 to 2 down in view units, so the band
        // takes in all 1000 groups.
        benchmark::DoNotOptimize(tools::SelectShapesInRect(-10, -2100, 1900, 2120));
    }
}
BENCHMARK(BM_BandOverGroups)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StretchPreviewFrame(benchmark::State& state)
{
    Drawing d(10000, 0);
    d.SelectAll();
    tools::SelectionOutline outline;
    // Captured once before the loop, so the timing covers making a frame and not gathering the
    // outlines.
    outline.Capture(0.5, 0.1);
    int i = 0;
    for (auto _ : state) {
        // The two sizes run through 10 to 59 and 5 to 34, so consecutive frames differ.
        benchmark::DoNotOptimize(outline.Stretched(7, 10 + i % 50, 5 + i % 30));
        ++i;
    }
}
BENCHMARK(BM_StretchPreviewFrame)->Unit(benchmark::kMillisecond);

void BM_RotatePreviewFrame(benchmark::State& state)
{
    Drawing d(10000, 0);
    d.SelectAll();
    tools::SelectionOutline outline;
    outline.Capture(0.5, 0.25);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(outline.Rotated({2000, -100}, {1900 + i % 100, -300}));
        ++i;
    }
}
BENCHMARK(BM_RotatePreviewFrame)->Unit(benchmark::kMillisecond);

// A host that only keeps the capture.
class QuietHost : public tools::ToolHost {
public:
    double drawScale() const override { return 0.5; }
    // View and client coordinates are the same here, as if the view were not scrolled.
    tools::ClientPoint viewToClient(tools::ViewPoint p) const override { return {p.x, p.y}; }
    void invalidateAll() override {}
    void invalidateClient(const tools::ClientRect&) override {}
    bool hasCapture() const override { return capture_; }
    void setCapture() override { capture_ = true; }
    void releaseCapture() override { capture_ = false; }
    void setCursor(tools::CursorId) override {}
    // Reads only the number of figures: the tool's work in building feedback is timed, but no
    // painting is.
    void setFeedback(const tools::Feedback& f) override { benchmark::DoNotOptimize(f.figures.size()); }
    void clearFeedback() override {}
    void scrollOrigin(int, int) override {}
    void zoomAndCentre(double, tools::ClientPoint) override {}
    void setCurrentTool(int) override {}
    void selectPickTool() override {}
    int currentToolId() const override { return tools::TOOL_EDIT_NODE; }

private:
    bool capture_ = false;
};

// One selected open polyline of 200,000 points, 1 mm apart in a zigzag.
struct BigShape {
    // An empty drawing, used for its global setup and its cleanup, which also deletes the shape
    // added below.
    Drawing drawing{0, 0};
    CShape* shape = nullptr;

    BigShape()
    {
        std::vector<qm::PointF> points;
        // Each 1000 points make a row, and rows are 1 mm apart; odd points hang 0.5 mm lower.
        // Point 1001 is at (1, -1.5) and point 100100 at (100, -100).
        for (int i = 0; i < 200000; ++i)
            points.push_back({static_cast<float>(i % 1000), -static_cast<float>(i / 1000) - (i % 2 == 0 ? 0.0f : 0.5f)});
        qm::Path path;
        path.AddLines(points);
        shape = new CShape(path);
        drawing.list.AddTail(shape);
        drawing.selection.Select(shape);
    }
};

void BM_EditNodeHover(benchmark::State& state)
{
    BigShape big;
    tools::ToolSet set;
    QuietHost host;
    tools::ToolEvents* tool = set.FindViewTool(tools::TOOL_EDIT_NODE);
    int i = 0;
    for (auto _ : state) {
        // No button is pressed, so these are plain hovers. The range of 2000 x 400 view units is
        // 1000 x 200 mm, the extent of the polyline.
        tools::ViewPoint p{(i * 37) % 2000, -((i * 53) % 400)};
        tool->onMouseMove(host, {}, p);
        ++i;
    }
}
BENCHMARK(BM_EditNodeHover)->Unit(benchmark::kMillisecond);

void BM_EditNodePreviewFrame(benchmark::State& state)
{
    BigShape big;
    tools::ToolSet set;
    QuietHost host;
    tools::ToolEvents* tool = set.FindViewTool(tools::TOOL_EDIT_NODE);
    tool->onLButtonDown(host, {}, {200, -200}); // node 100 at (100, -100) mm
    int i = 0;
    for (auto _ : state) {
        // The button pressed before the loop is never released, so each move is one more frame of
        // the same drag. The point stays at least 10 units from the press on both axes.
        tools::ViewPoint p{210 + i % 40, -210 - i % 30};
        tool->onMouseMove(host, {}, p);
        ++i;
    }
}
BENCHMARK(BM_EditNodePreviewFrame)->Unit(benchmark::kMillisecond);

void BM_DeleteThousandNodes(benchmark::State& state)
{
    BigShape big;
    std::vector<int> nodes;
    // Indexes 100, 250 and so on up to 149950: ascending, without duplicates, never adjacent and
    // all within the 200,000 points.
    for (int k = 0; k < 1000; ++k)
        nodes.push_back(100 + k * 150);
    for (auto _ : state) {
        // Deleting from a copy lets each iteration start with the full polyline, for which the
        // indexes were chosen. The copying is timed as well.
        qm::Path path = big.shape->GetPath();
        benchmark::DoNotOptimize(DeleteNodes(path, nodes));
    }
}
BENCHMARK(BM_DeleteThousandNodes)->Unit(benchmark::kMillisecond);

void BM_SnipHover(benchmark::State& state)
{
    Drawing d(100000, 0);
    tools::ToolSet set;
    QuietHost host;
    tools::ToolEvents* tool = set.FindViewTool(tools::TOOL_SNIP);
    int i = 0;
    for (auto _ : state) {
        // The same points as in the cut-route hover, here sent through the tool's own mouse
        // handler with nothing selected.
        tools::ViewPoint p{(i * 37) % 1800, -((i * 53) % 2000)};
        tool->onMouseMove(host, {}, p);
        ++i;
    }
}
BENCHMARK(BM_SnipHover)->Unit(benchmark::kMillisecond);

} // namespace
