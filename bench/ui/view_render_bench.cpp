// The drawing view on a large drawing: full redraws of 100k shapes into a
// 1920 x 1080 scene, an overlay-only frame, Select All, Delete, the
// work-time estimate and an array copy, offscreen.
#include "undo/undo_history.h"

#include "bench_support/qt_bench_main.h"
#include "document/tessel_doc.h"
#include "groups/select_shape.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "view/outline_cache.h"
#include "view/qt_canvas.h"
#include "view/scene_renderer.h"
#include "view/tessel_view.h"
#include "view/view_commands.h"
#include "view/work_time_estimate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace {

// A fixed seed gives the same drawing in each run, so timings can be compared.
constexpr unsigned kSeed = 20261227;

// Three quarters closed 8-vertex polygons, a quarter circles, over the table.
void FillDrawing(int count)
{
    std::mt19937 random(kSeed);
    // With the largest radius of 6 the shapes reach from about -1 to 886 in x and from -596 to -4
    // in y; y is negative throughout the drawing.
    std::uniform_real_distribution<float> x(5.0f, 880.0f), y(-590.0f, -10.0f), r(0.5f, 6.0f);
    for (int i = 0; i < count; ++i) {
        qm::Path path;
        // The three draws share one generator, so changing their order changes the whole drawing.
        const float cx = x(random), cy = y(random), radius = r(random);
        // Indices 3, 7, 11 and so on become circles: 25,000 of 100,000 shapes.
        if (i % 4 == 3) {
            path.AddEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius);
        } else {
            std::vector<qm::PointF> points;
            for (int k = 0; k < 8; ++k) {
                // Steps of 45 degrees: k = 2 gives 90 degrees, the point (cx, cy + radius).
                // CloseFigure adds the eighth side.
                const double a = k * 3.14159265358979 / 4;
                points.push_back({cx + radius * static_cast<float>(std::cos(a)),
                                  cy + radius * static_cast<float>(std::sin(a))});
            }
            path.AddLines(points);
            path.CloseFigure();
        }
        g_ShapeList->AddTail(new CShape(path));
    }
}

// Fills the global shape list and empties it again, so only one may exist at a time. The doc
// member is built before the constructor body runs and destroyed after the destructor body, so it
// is there for both.
struct BigDrawing {
    explicit BigDrawing(int count)
    {
        ResetAllSettingsToDefaults();
        FillDrawing(count);
        geometry.Resize(1920, 1080, 900, 600);
    }
    ~BigDrawing()
    {
        // The selection is emptied before the shapes are deleted, so it is not left holding
        // deleted ones.
        g_Selection->RemoveAllChildren();
        g_ShapeList->DeleteAll();
        g_UndoHistory.Clear();
    }
    CTesselDoc doc;
    ViewGeometry geometry;
};

// The view's full redraw of the big drawing, its shapes' drawings kept
// from frame to frame.
struct Redraw {
    // Points into this same object, so a copied or moved Redraw would still refer to the cache of
    // the first one.
    Redraw() { in.outlines = &outlines; }
    void Frame(const ViewGeometry& geometry, int bands)
    {
        RenderSceneImage(image, geometry, in, bitmaps, bands);
        benchmark::DoNotOptimize(image.bits());
    }
    BigDrawing drawing{100000};
    BitmapCache bitmaps;
    OutlineCache outlines;
    QImage image;
    // Declared last on purpose of order: the inputs are taken after the drawing member has reset
    // the settings and filled the list.
    SceneInputs in = CurrentSceneInputs(true);
};

// Arg: bands. At one zoom, as the view redraws.
void BM_FullRedraw(benchmark::State& state)
{
    Redraw redraw;
    const auto bands = static_cast<int>(state.range(0));
    // Fills the outline cache before timing, so the loop measures only frames that find it filled.
    redraw.Frame(redraw.drawing.geometry, bands); // the first at this zoom
    for (auto _ : state)
        redraw.Frame(redraw.drawing.geometry, bands);
    // Decimal megabytes: 12,500,000 bytes are reported as 12.5.
    state.counters["cache_MB"] = static_cast<double>(redraw.outlines.Bytes()) / 1e6;
}
BENCHMARK(BM_FullRedraw)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: bands. The first frame at a new zoom: every drawing recorded again.
void BM_FullRedrawNewZoom(benchmark::State& state)
{
    Redraw redraw;
    ViewGeometry other = redraw.drawing.geometry;
    other.zoom *= 1.0001; // nearly the same picture, at another scale
    bool flip = false;
    for (auto _ : state) {
        // The first frame uses the other zoom and the next the original, so no frame has the zoom
        // of the one before it.
        flip = !flip;
        redraw.Frame(flip ? other : redraw.drawing.geometry, static_cast<int>(state.range(0)));
    }
}
BENCHMARK(BM_FullRedrawNewZoom)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene image is requested once before the loop, which keeps its first build out of the timed
// frames. The drawing is declared before the view and so outlives it.
void BM_OverlayOnlyFrame(benchmark::State& state)
{
    BigDrawing drawing(100000);
    CTesselView view;
    view.resize(1920, 1080);
    view.show();
    QCoreApplication::processEvents();
    (void)view.SceneImage();
    QImage screen(1920, 1080, QImage::Format_RGB32);
    tools::Feedback band;
    // Two opposite corners in drawing coordinates, with negative y like the shapes.
    band.figures.push_back({tools::FeedbackFigure::Kind::Rectangle, tools::FeedbackPen::DottedBlue, {{10, -60}, {400, -300}}});
    view.setFeedback(band);
    for (auto _ : state) {
        // render() paints into the image before it returns, without waiting for the event loop.
        view.render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}
BENCHMARK(BM_OverlayOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Answers the array question at once with fixed values, so no benchmark waits for input.
class BenchDialogs final : public NoDialogs {
public:
    bool Offers(Dialog) const override { return true; }
    std::optional<ArrayCopyValues> AskArrayCopies() override { return ArrayCopyValues{100, 100, 1, 1, 0, 0}; }
};

void BM_SelectAllDelete(benchmark::State& state)
{
    // Arg 0: Select All; 1: Delete of everything selected.
    for (auto _ : state) {
        // Built anew in each iteration because Delete empties it; manual timing leaves this set-up
        // out of the result.
        BigDrawing drawing(100000);
        CTesselView view;
        BenchDialogs dialogs;
        ViewCommands commands(view, dialogs, {});
        QElapsedTimer clock;
        clock.start();
        commands.SelectAll();
        if (state.range(0) == 1) {
            // Drops the time of SelectAll, which Delete needs done first but which arg 1 does not
            // measure.
            clock.restart();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            // sendEvent returns only after the view has handled the key, so the clock covers the
            // whole deletion, and the event may live on the stack.
            QCoreApplication::sendEvent(&view, &key);
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
}
// The count is fixed because the library would otherwise add iterations by measured time alone,
// each with an unmeasured set-up of 100,000 shapes.
BENCHMARK(BM_SelectAllDelete)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Estimate(benchmark::State& state)
{
    BigDrawing drawing(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimateWorkTime(*g_ShapeList).seconds);
}
BENCHMARK(BM_Estimate)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArrayCopy100x100(benchmark::State& state)
{
    for (auto _ : state) {
        BigDrawing drawing(100);
        CTesselView view;
        BenchDialogs dialogs;
        ViewCommands commands(view, dialogs, {});
        // Selecting is done before the clock starts; only ArrayCopy, with the dialog's instant
        // answer, is measured.
        commands.SelectAll();
        QElapsedTimer clock;
        clock.start();
        commands.ArrayCopy();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
}
BENCHMARK(BM_ArrayCopy100x100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qm::bench::RunQtBenchmarks(argc, argv); }
