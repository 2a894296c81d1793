// Work paths of a large drawing, and the layer bookkeeping of recolouring
// and removing every shape of a large document through the list callbacks.
#include "bench_support/peak_memory.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "shape/work_paths.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Measures two costs on large generated drawings: turning shapes into rings of work paths, and the
// layer bookkeeping while shapes are recoloured or deleted. The work path run holds its shapes
// itself and frees each ring as it goes. The other two runs go through Document, which sets up the
// settings, the layer notes, the list callbacks and the global list pointer before it adds a
// shape. That state is shared by the whole process, so two Documents must not be alive at once.
ShapeLead BenchLead()
{
    ShapeLead lead;
    lead.Valid = 1;
    lead.InType = 1;
    lead.InLineLength = 1.5;
    lead.StartDirType = 1;
    lead.OutLineLength = 2.0;
    lead.OutAngle = 30.0;
    lead.CloseType = 0.0;
    lead.CloseLength = 1.0;
    return lead;
}

// Even shapes: closed 24-point polylines; odd ones: ellipses.
std::unique_ptr<CShape> MakeShape(int i)
{
    // Rows of 200 shapes, 12 units apart: shape 201 sits at (12, 12). Both kinds are at most 10
    // units wide, so neighbours never touch.
    const auto x = static_cast<float>(i % 200) * 12.0f, y = static_cast<float>(i / 200) * 12.0f;
    qm::Path path;
    if (i % 2 == 0) {
        std::vector<qm::PointF> points;
        for (int k = 0; k < 24; ++k) {
            const double a = k * 2.0 * 3.141592653589793 / 24.0;
            const double r = k % 2 == 0 ? 5.0 : 3.5;
            points.push_back({x + static_cast<float>(r * std::cos(a)), y + static_cast<float>(r * std::sin(a))});
        }
        path.AddLines(points);
        path.CloseFigure();
    } else {
        path.AddEllipse(x - 5.0f, y - 3.0f, 10.0f, 6.0f);
    }
    auto shape = std::make_unique<CShape>(path);
    shape->SetLead(BenchLead());
    return shape;
}

void BM_WorkPaths20k(benchmark::State& state)
{
    std::vector<std::unique_ptr<CShape>> shapes;
    for (int i = 0; i < 20000; ++i)
        shapes.push_back(MakeShape(i));
    // Runs on over all iterations and is divided by their number at the end.
    std::int64_t segments = 0;
    for (auto _ : state) {
        for (const auto& shape : shapes) {
            PathObject* ring = BuildShapeWorkPaths(*shape, 0.02f);
            for (PathObject* o = ring; o != nullptr;) {
                for (PathSegment* s = o->segments; s != nullptr;) {
                    ++segments;
                    // The segments form a ring, so coming back to the head is turned into null to
                    // end the walk. A null head ends it at once.
                    s = s->next == o->segments ? nullptr : s->next;
                }
                o = o->next == ring ? nullptr : o->next;
            }
            FreePathObjects(ring);
        }
    }
    state.counters["segments/iter"] = static_cast<double>(segments) / static_cast<double>(state.iterations());
    state.counters["peak MiB"] = qm::bench::PeakResidentMb();
}
BENCHMARK(BM_WorkPaths20k)->Unit(benchmark::kMillisecond);

// A document of n shapes over `colours` layers, with the layer callbacks.
// Recolouring alternates between two sets of colours, so at most 100
// colours per set keep the table from filling.
class Document {
public:
    Document(int n, int colours)
    {
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        InstallLayerCallbacks(list_);
        g_ShapeList = &list_;
        for (int i = 0; i < n; ++i) {
            auto* shape = new CShape(qm::Path{});
            // Stored before the shape joins the list, so a callback run by AddTail meets the final
            // colour.
            shape->StoreLayerColor(ColourOf(i % colours));
            list_.AddTail(shape);
        }
    }
    ~Document()
    {
        // The shapes go while g_ShapeList still points at the list, so code reaching the list
        // through it during the deletion still finds it.
        list_.DeleteAll();
        g_ShapeList = nullptr;
    }
    static qm::COLORREF ColourOf(int k) { return static_cast<qm::COLORREF>(0x100 + k); }
    CShapeList& list() { return list_; }

private:
    CShapeList list_;
};

void BM_RecolourAll(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0)), colours = static_cast<int>(state.range(1));
    Document doc(n, colours);
    int round = 0;
    for (auto _ : state) {
        ++round;
        int i = 0;
        // Odd rounds use k from 1000 up, even rounds k from 0 up. With 100 colours, shape 0 gets
        // 1001 in round 1 and 2 in round 2. The sets do not overlap, so even with one colour each
        // shape changes in each round.
        for (CShape* shape : doc.list())
            shape->SetColor(Document::ColourOf((i++ + round) % colours + (round % 2) * 1000));
    }
    state.counters["shapes"] = n;
    state.counters["peak MiB"] = qm::bench::PeakResidentMb();
}
BENCHMARK(BM_RecolourAll)->Args({50000, 1})->Args({50000, 100})->Args({20000, 50})->Unit(benchmark::kMillisecond);

void BM_RemoveAll(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0)), colours = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Document>(n, colours);
        state.ResumeTiming();
        doc->list().DeleteAll();
        state.PauseTiming();
        // Destroyed while the clock is stopped; left to the end of the loop body, the destructor
        // would be timed.
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["shapes"] = n;
}
BENCHMARK(BM_RemoveAll)->Args({50000, 1})->Args({50000, 200})->Unit(benchmark::kMillisecond);

} // namespace
