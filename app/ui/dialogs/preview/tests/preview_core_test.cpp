/*
 * Checks the preview parts from plain arithmetic up to the loader thread. The fit and filter tests
 * compare computed values, and the load tests write small files to a temporary folder and read
 * them with the default or stub readers. The worker tests hold a load or a render open on the
 * loader thread, act from the test thread, then wait for idle or destroy the worker before looking
 * at the outcome. What the callbacks capture is declared before the worker, so it outlives the
 * thread.
 */
#include "preview/file_filter.h"
#include "preview/preview_fit.h"
#include "preview/preview_load.h"
#include "preview/preview_worker.h"

#include "qm_test/temp_folder.h"
#include "shape/layer_callbacks.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <vector>

namespace qm {
namespace {

TEST(PreviewFit, FillsTheLimitingExtentWithEqualMargins)
{
    const PreviewFit wide = FitPreview(300, 200, RectF{0, 0, 200, 10});
    ASSERT_TRUE(wide.draw);
    EXPECT_DOUBLE_EQ(wide.scale, 290.0 / 200.0);
    EXPECT_EQ(wide.originX, 5);
    EXPECT_EQ(wide.originY, static_cast<int>((200 - 14.5) * 0.5));
    const PreviewFit tall = FitPreview(300, 200, RectF{10, 20, 10, 380});
    EXPECT_DOUBLE_EQ(tall.scale, 190.0 / 380.0);
    EXPECT_EQ(tall.originY, 5 - 10);
}

TEST(PreviewFit, DegenerateDrawingsAndTinyPanesStayFinite)
{
    const PreviewFit line = FitPreview(300, 200, RectF{0, 5, 100, 0});
    ASSERT_TRUE(line.draw);
    EXPECT_DOUBLE_EQ(line.scale, 2.9);
    EXPECT_EQ(line.originY, 85); // 100 - 5 * 2.9, truncated
    // With no width only the height counts: 190/95 = 2.
    const PreviewFit vertical = FitPreview(300, 200, RectF{5, 0, 0, 95});
    EXPECT_DOUBLE_EQ(vertical.scale, 2.0);
    const PreviewFit point = FitPreview(300, 200, RectF{7, 9, 0, 0});
    EXPECT_DOUBLE_EQ(point.scale, 1.0);
    EXPECT_EQ(point.originX, 150 - 7);
    EXPECT_EQ(point.originY, 100 - 9);
    EXPECT_FALSE(FitPreview(8, 8, RectF{0, 0, 1, 1}).draw);
    EXPECT_FALSE(FitPreview(300, 9, RectF{0, 0, 1, 1}).draw);
    // The size is fine here, but the origin would lie far beyond the 1e9 limit, so nothing is
    // drawn.
    EXPECT_FALSE(FitPreview(300, 200, RectF{1e30f, 0, 1, 1}).draw);
}

TEST(FileFilter, ConvertsTheDescriptionPatternPairs)
{
    EXPECT_EQ(ConvertFileFilter("Project files (*.xj)|*.xj||"),
              std::vector<std::string>{"Project files (*.xj) (*.xj)"});
    // The leading tab and the space before the last pattern are trimmed, while the patterns keep
    // their order.
    EXPECT_EQ(ConvertFileFilter("\tAll|*.plt;*.dxf; *plt|Images|*.bmp||"),
              (std::vector<std::string>{"All (*.plt *.dxf *plt)", "Images (*.bmp)"}));
    EXPECT_TRUE(ConvertFileFilter("").empty());
    // Without the closing bars the loop ends by running out of parts.
    EXPECT_EQ(ConvertFileFilter("A|*.a"), std::vector<std::string>{"A (*.a)"});
}

// Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
// statement, so the file is complete when the function returns.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each name must come back without shapes and without an exception. The file that was not written
// stops at the entry check, as does the folder itself at the end; the others exist and are small,
// so they get as far as the reader.
TEST(PreviewLoad, DamagedAndEmptyFilesShowNothing)
{
    test::TempFolder folder;
    // The explicit length is needed because the text holds zero bytes, at which a plain C string
    // would end.
    WriteBytes(folder.File("cut.xj"), std::string("\x01\x00\x00\x00\x05", 5));
    WriteBytes(folder.File("three.las"), "abc");
    WriteBytes(folder.File("empty.dxf"), "");
    WriteBytes(folder.File("noise.plt"), "IN;PU;");
    WriteBytes(folder.File("picture.bmp"), "BM");
    const PreviewReaders readers = DefaultPreviewReaders();
    for (const char* name : {"cut.xj", "three.las", "empty.dxf", "noise.plt", "picture.bmp", "missing.plt"}) {
        const PreviewResult result = LoadPreview(folder.File(name), readers);
        EXPECT_EQ(result.shapes, nullptr) << name;
    }
    EXPECT_EQ(LoadPreview(folder.Path(), readers).shapes, nullptr);
}

// Stub readers record which of them was called, so the file contents don't matter. The files must
// still exist, since LoadPreview checks the entry and its size before it calls a reader.
TEST(PreviewLoad, ReadsByExtensionAndCatchesEveryException)
{
    test::TempFolder folder;
    WriteBytes(folder.File("a.plt"), "x");
    // The upper-case extension shows that the choice of reader ignores case.
    WriteBytes(folder.File("B.XJ"), "x");
    std::vector<std::string> calls;
    PreviewReaders readers;
    readers.project = [&](const std::filesystem::path&, CShapeList& list) {
        calls.push_back("project");
        Path path;
        path.AddLine(0, 0, 10, 5);
        list.AddTail(new CShape(path));
        return true;
    };
    readers.other = [&](const std::filesystem::path&, CShapeList&) -> bool {
        calls.push_back("other");
        // LoadPreview has to turn even this into a result without shapes.
        throw std::bad_alloc();
    };
    EXPECT_EQ(LoadPreview(folder.File("a.plt"), readers).shapes, nullptr);
    const PreviewResult project = LoadPreview(folder.File("B.XJ"), readers);
    ASSERT_NE(project.shapes, nullptr);
    EXPECT_EQ(project.shapes->List().GetCount(), 1u);
    EXPECT_EQ(project.bounds, (RectF{0, 0, 10, 5}));
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "project"}));
}

TEST(PreviewWorker, TheLatestRequestWinsWhileALoadIsHeld)
{
    std::promise<void> release;
    std::shared_future<void> latch = release.get_future().share();
    std::atomic<int> started{0};
    std::mutex mutex;
    std::vector<std::string> delivered;
    PreviewWorker worker(
        [&](const std::filesystem::path& path) {
            // Only the first load waits on the latch; later ones run straight through.
            if (started++ == 0)
                latch.wait();
            PreviewResult result;
            result.path = path;
            return result;
        },
        [&](std::uint64_t, PreviewResult result, const PreviewWorker::StopRender&) {
            std::lock_guard lock(mutex);
            delivered.push_back(result.path.string());
        });
    worker.Request("first");
    // Without this wait "second" could replace "first" before the loader took it, and only one
    // load would run instead of the two expected.
    while (started.load() == 0)
        std::this_thread::yield();
    worker.Request("second");
    // Overwrites "second" in the pending slot, so that path is not loaded at all.
    const std::uint64_t last = worker.Request("third");
    EXPECT_EQ(worker.Generation(), last);
    release.set_value();
    worker.WaitIdle();
    std::lock_guard lock(mutex);
    EXPECT_EQ(delivered, std::vector<std::string>{"third"});
    // The loads were "first" and "third"; the first was superseded while held, so its result was
    // dropped before delivery.
    EXPECT_EQ(started.load(), 2);
}

// The loader reads real files into shapes of its own while this thread
// changes the document and its layers (the ThreadSanitizer build checks
// that the two share nothing).
TEST(PreviewWorker, LoadsBesideDocumentChangesShareNothing)
{
    test::TempFolder folder;
    WriteBytes(folder.File("lines.plt"), "IN;SP1;PU0,0;PD400,400,800,0;SP2;PU0,400;PD800,400;PU;");
    std::atomic<int> shown{0};
    // The readers are copied into the callback, so the loader uses its own set.
    PreviewWorker worker([readers = DefaultPreviewReaders()](const std::filesystem::path& path) {
                             return LoadPreview(path, readers);
                         },
                         [&](std::uint64_t, PreviewResult result, const PreviewWorker::StopRender&) {
                             if (result.shapes && !result.shapes->List().IsEmpty())
                                 ++shown;
                         });
    CShapeList document;
    InstallLayerCallbacks(document);
    CShapeList* const previous = g_ShapeList;
    // Points the global at the local document for the length of the test; it is put back before
    // the document goes out of scope.
    g_ShapeList = &document;
    for (int round = 0; round < 20; ++round) {
        worker.Request(folder.File("lines.plt"));
        for (int i = 0; i < 50; ++i) {
            Path path;
            path.AddLine(0, 0, static_cast<float>(i), 1);
            auto* shape = new CShape(path);
            // Cycles through seven colours, 0x10 to 0x16, so the document changes over several
            // layers.
            shape->StoreLayerColor(static_cast<COLORREF>(0x10 + i % 7));
            document.AddTail(shape);
        }
        // Waits for the delivery before the next round. A new request would otherwise supersede
        // the running load, whose result would be dropped, and the count would fall short of 20.
        worker.WaitIdle();
        document.DeleteAll();
    }
    g_ShapeList = previous;
    EXPECT_EQ(shown.load(), 20);
}

// A render that never ends by itself: it draws until told to stop (or gives
// up after a minute, which fails the test).
struct EndlessRender {
    // The counters are atomic because the loader changes them while the test thread reads them.
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
    std::atomic<int> delivered{0};

    void operator()(const PreviewWorker::StopRender& stopRender)
    {
        ++started;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < limit) {
            if (stopRender()) {
                // Counted only when the render was told to stop; running into the time limit
                // leaves it at 0, which the caller's check reports.
                ++stopped;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++delivered;
    }
    void WaitStarted() const
    {
        while (started.load() == 0)
            std::this_thread::yield();
    }
};

// Runs the same endless render three times and ends it by a raised generation, by the abandon flag
// or by the worker's stop flag. In each case the render must see the stop once, and the deliver
// call must still hold its result.
TEST(PreviewWorker, ARunningRenderGivesUpWhenDroppedAbandonedOrStopped)
{
    enum class End { Cancel, Abandon, Destroy };
    for (End end : {End::Cancel, End::Abandon, End::Destroy}) {
        SCOPED_TRACE(static_cast<int>(end));
        EndlessRender render;
        // A plain bool is enough: the loader writes it, and the test reads it after the worker's
        // destructor has joined the thread.
        bool resultKept = false;
        {
            PreviewWorker worker([](const std::filesystem::path& path) { return PreviewResult{path, {}, {}}; },
                                 [&](std::uint64_t, PreviewResult result, const PreviewWorker::StopRender& stop) {
                                     render(stop);
                                     resultKept = result.path == "big.plt";
                                 });
            worker.Request("big.plt");
            // The render must be running first. A Cancel before the load began would clear the
            // request, and nothing would be rendered.
            render.WaitStarted();
            if (end == End::Cancel)
                worker.Cancel();
            if (end == End::Abandon)
                worker.AbandonRender();
            // The Destroy case skips the wait, because only the destructor at the end of this
            // scope stops its render.
            if (end != End::Destroy)
                worker.WaitIdle();
        }
        EXPECT_EQ(render.stopped.load(), 1);
        EXPECT_TRUE(resultKept);
    }
}

TEST(PreviewWorker, AnAbandonedRenderDoesNotStopTheNextRequest)
{
    EndlessRender render;
    std::atomic<bool> stopAsked{false};
    std::atomic<int> calls{0};
    PreviewWorker worker([](const std::filesystem::path& path) { return PreviewResult{path, {}, {}}; },
                         [&](std::uint64_t, PreviewResult, const PreviewWorker::StopRender& stop) {
                             if (calls++ == 0)
                                 render(stop);
                             else
                                 stopAsked = stop();
                         });
    worker.Request("big.plt");
    render.WaitStarted();
    worker.AbandonRender();
    // Lets the first render end by the abandon flag alone; a request made sooner would also stop
    // it through its generation.
    worker.WaitIdle();
    worker.Request("small.plt");
    worker.WaitIdle();
    EXPECT_EQ(calls.load(), 2);
    // The second request cleared the flag and its generation is current, so the answer must be
    // false.
    EXPECT_FALSE(stopAsked.load());
}

} // namespace
} // namespace qm
