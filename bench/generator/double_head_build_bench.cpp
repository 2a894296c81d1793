// Building the double-head work program of a drawing of array groups (one
// with an edited copy) and loose shapes on both sides of the table, on a cut
// layer with leads and overlap and a hole layer; beside the single-head
// program of the same drawing.
#include "bench_support/peak_memory.h"
#include "builder/double_head_builder.h"
#include "builder/work_program.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "worker/job_state.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCellsPerSide = 20; // groups of 20 x 20 cells
constexpr float kPitch = 6.0f;

void SetUpLayers()
{
    ResetAllSettingsToDefaults();
    g_SysConfig.WorkBench.HeaderDistance = 25.0;
    g_SysConfig.WorkBench.MultiLaserEn = 1;
    for (int slot = 0; slot < 2; ++slot) {
        LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        layer.InUse = 1;
        layer.Color = static_cast<qm::COLORREF>(0x0000FF << (8 * slot));
        layer.OrderKey = slot;
        layer.WorkMode = slot == 0 ? WORK_MODE_CUT : WORK_MODE_HOLE;
        layer.CutParam.CutOverlap = 1.0;
        layer.HoleParam.Interval = 2.5;
    }
    InvalidateLayerIndex();
}

// `groups` arrays of 5 mm squares in blocks across the table, and `loose`
// squares in rows below them; groups and loose squares alternate between
// the cut and the hole layer. One copy of the first group is moved.
struct ArrayDrawing {
    ArrayDrawing(int groups, int loose)
    {
        lead.Valid = 1;
        lead.InLineLength = 1.0;
        lead.OutLineLength = 1.0;
        const float block = kPitch * kCellsPerSide + 10.0f;
        for (int g = 0; g < groups; ++g) {
            const float x0 = block * static_cast<float>(g % 5);
            const float y0 = block * static_cast<float>(g / 5);
            for (int r = 0; r < kCellsPerSide; ++r) {
                for (int c = 0; c < kCellsPerSide; ++c) {
                    const float moved = g == 0 && r == 3 && c == 15 ? 0.5f : 0.0f;
                    Add(x0 + kPitch * static_cast<float>(c) + moved, y0 + kPitch * static_cast<float>(r), g % 2)
                        .SetArrayPlace(g + 1, c, r);
                }
            }
        }
        const float top = block * static_cast<float>((groups + 4) / 5);
        for (int i = 0; i < loose; ++i)
            Add(kPitch * static_cast<float>(i % 140), top + kPitch * static_cast<float>(i / 140), i % 2);
    }
    ~ArrayDrawing() { list.RemoveAll(); }
    ArrayDrawing(const ArrayDrawing&) = delete;
    ArrayDrawing& operator=(const ArrayDrawing&) = delete;

    CShape& Add(float x, float y, int slot)
    {
        qm::Path path;
        path.AddRectangle({x, y, 5.0f, 5.0f});
        shapes.push_back(std::make_unique<CShape>(path));
        CShape& shape = *shapes.back();
        shape.StoreLayerColor(g_LayerTable[static_cast<std::size_t>(slot)].Color);
        shape.SetLead(lead);
        list.AddTail(&shape);
        return shape;
    }

    ShapeLead lead;
    std::vector<std::unique_ptr<CShape>> shapes;
    CShapeList list;
};

template <bool DoubleHead>
void BM_ArrayProgram(benchmark::State& state)
{
    SetUpLayers();
    const int scale = static_cast<int>(state.range(0)); // 1: 10k shapes, 2: 20k
    ArrayDrawing drawing(20 * scale, 2000 * scale);
    std::size_t records = 0;
    for (auto _ : state) {
        BinProgram program;
        JobState job;
        if (DoubleHead)
            BuildDoubleHeadProgramOf(drawing.list, program, job);
        else
            BuildWorkProgramOf(drawing.list, program, job);
        records = program.size();
        benchmark::DoNotOptimize(program);
    }
    state.counters["shapes"] = static_cast<double>(drawing.shapes.size());
    state.counters["records"] = static_cast<double>(records);
    state.counters["peak_MB"] = qm::bench::PeakResidentMb();
    state.SetComplexityN(static_cast<std::int64_t>(drawing.shapes.size()));
}
BENCHMARK(BM_ArrayProgram<true>)->Name("BM_DoubleHeadProgram")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ArrayProgram<false>)->Name("BM_SingleHeadProgram")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
