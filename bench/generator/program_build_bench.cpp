// Building work programs: a drawing of mixed cut shapes on two layers with
// leads and overlap, through the path library; and a hole layer of many
// points through the builder's emission.
#include "bench_support/peak_memory.h"
#include "builder/single_head_builder.h"
#include "builder/work_program.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "worker/job_state.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

// Slots 0 and 1 get the colours 0x0000FF and 0x00FF00. They must differ, because CutDrawing puts a
// shape on a layer by storing that layer's colour in it. The table is written directly, so
// InvalidateLayerIndex has to follow the last change.
void SetUpLayers()
{
    ResetAllSettingsToDefaults();
    for (int slot = 0; slot < 2; ++slot) {
        LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        layer.InUse = 1;
        layer.Color = static_cast<qm::COLORREF>(0x0000FF << (8 * slot));
        layer.OrderKey = slot;
        layer.CutParam.CutOverlap = 1.0;
    }
    InvalidateLayerIndex();
}

// A grid of shapes 6 mm apart: 5 mm squares and hexagons, and 4 mm circles,
// alternating between the two layers, each with a lead-in and a lead-out.
struct CutDrawing {
    // SetUpLayers must run first, since the colours are read from the layer table. The shape kind
    // follows i % 3 and the layer i % 2, so the pattern repeats every six shapes and both layers
    // get all three kinds. For i = 205 the cell is column 5, row 2, which gives x = 30, y = 12 and
    // a hexagon on slot 1.
    explicit CutDrawing(int count)
    {
        ShapeLead lead;
        lead.Valid = 1;
        lead.InLineLength = 1.0;
        lead.OutLineLength = 1.0;
        const int columns = 100;
        for (int i = 0; i < count; ++i) {
            const float x = 6.0f * static_cast<float>(i % columns);
            const float y = 6.0f * static_cast<float>(i / columns);
            qm::Path path;
            if (i % 3 == 2) {
                path.AddEllipse(x, y, 4.0f, 4.0f);
            } else if (i % 3 == 1) {
                path.AddLines(std::vector<qm::PointF>{
                    {x + 1, y}, {x + 4, y}, {x + 5, y + 2.5f}, {x + 4, y + 5}, {x + 1, y + 5}, {x, y + 2.5f}});
                path.CloseFigure();
            } else {
                path.AddRectangle({x, y, 5.0f, 5.0f});
            }
            shapes.push_back(std::make_unique<CShape>(path));
            shapes.back()->StoreLayerColor(g_LayerTable[static_cast<std::size_t>(i % 2)].Color);
            shapes.back()->SetLead(lead);
            list.AddTail(shapes.back().get());
        }
    }
    // The vector owns the shapes and the list holds bare pointers to them, so the list is emptied
    // while the shapes still exist.
    ~CutDrawing() { list.RemoveAll(); }
    CutDrawing(const CutDrawing&) = delete;
    CutDrawing& operator=(const CutDrawing&) = delete;

    std::vector<std::unique_ptr<CShape>> shapes;
    CShapeList list;
};

// The drawing is made once, outside the timed loop. The program and job are new in each pass, so
// their setup and teardown are timed along with the build.
void BM_CutProgram(benchmark::State& state)
{
    SetUpLayers();
    CutDrawing drawing(static_cast<int>(state.range(0)));
    std::size_t records = 0;
    for (auto _ : state) {
        BinProgram program;
        JobState job;
        BuildWorkProgramOf(drawing.list, program, job);
        records = program.size();
        benchmark::DoNotOptimize(program);
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["peak_MB"] = qm::bench::PeakResidentMb();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CutProgram)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// One hole layer whose work paths are `count` hole points.
class HoleSource final : public ProgramSource {
public:
    explicit HoleSource(int count) : bounds_{{0, 0, 300, 300}}, count_(count) {}
    std::span<const qm::RectF> ShapeBounds() const override { return bounds_; }
    PathLayer* BuildLayerPaths(float, std::span<const std::size_t>, WorkerServices&) override
    {
        // Each call allocates a new layer and keeps no pointer to it, so one source can serve
        // every pass of the loop. Slot 0 is the one BM_HoleProgram sets up.
        auto* layer = new PathLayer;
        layer->layer = 0;
        for (int i = 0; i < count_; ++i) {
            auto* point = new PathObject;
            auto* s = new PathSegment;
            // Start and end coincide, so a hole is a segment of no length. Rows are 600 points
            // long: i = 1250 lands at x = 25, y = 1. Up to 360000 points stay below 300 on both
            // axes, inside the rectangle from ShapeBounds.
            s->startX = s->endX = 0.5 * (i % 600);
            s->startY = s->endY = 0.5 * (i / 600);
            AppendPathSegment(&point->segments, s);
            AppendPathObject(&layer->objects, point);
        }
        return layer;
    }

private:
    std::vector<qm::RectF> bounds_;
    int count_;
};

void BM_HoleProgram(benchmark::State& state)
{
    ResetAllSettingsToDefaults();
    g_LayerTable[0].InUse = 1;
    g_LayerTable[0].WorkMode = WORK_MODE_HOLE;
    InvalidateLayerIndex();
    HoleSource source(static_cast<int>(state.range(0)));
    std::size_t records = 0;
    for (auto _ : state) {
        BinProgram program;
        JobState job;
        BuildProgramFromSource(source, program, job);
        records = program.size();
        benchmark::DoNotOptimize(program);
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["peak_MB"] = qm::bench::PeakResidentMb();
}
BENCHMARK(BM_HoleProgram)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
