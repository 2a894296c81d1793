// Recording and undoing one step over every object of a large drawing (the
// import of a large file, or a move of everything): lookups by id must keep
// the replay linear. Each benchmark fills the history before it is timed, so
// every timed step is one of a full history, which drops its oldest step.
#include "layers/layer_notifications.h"
#include "shape/layer_callbacks.h"
#include "undo/undo_history.h"

#include <benchmark/benchmark.h>

namespace {

struct Drawing {
    explicit Drawing(int count)
    {
        InstallLayerCallbacks(list);
        g_ShapeList = &list;
        CShapeList made;
        for (int i = 0; i < count; ++i) {
            qm::Path path;
            path.AddRectangle({static_cast<float>(i % 1000), static_cast<float>(i / 1000), 0.5f, 0.5f});
            auto* shape = new CShape(path);
            shape->StoreLayerColor(0x0000FF);
            made.AddTail(shape);
        }
        list.AddTailList(&made);
    }
    ~Drawing()
    {
        history.Clear();
        list.DeleteAll();
        g_ShapeList = nullptr;
        NoteDocumentLayersEmptied();
    }
    CShapeList list;
    CUndoHistory history;
};

void UndoRedoAdded(Drawing& drawing)
{
    drawing.history.RecordList(&drawing.list, UNDO_ADDED);
    drawing.history.Undo(); // removes every object
    drawing.history.Redo(); // and brings them back in order
}

void BM_UndoRedoAddedStep(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)));
    for (int i = 0; i < CUndoHistory::kSteps; ++i)
        UndoRedoAdded(drawing);
    for (auto _ : state)
        UndoRedoAdded(drawing);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoRedoAddedStep)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

void RecordAndUndoChange(Drawing& drawing)
{
    drawing.history.RecordList(&drawing.list, UNDO_CHANGED);
    drawing.list.OffsetAll(1.0f, 0.0f);
    drawing.history.Undo();
}

void BM_RecordAndUndoChangeOfAll(benchmark::State& state)
{
    Drawing drawing(static_cast<int>(state.range(0)));
    for (int i = 0; i < CUndoHistory::kSteps; ++i)
        RecordAndUndoChange(drawing);
    for (auto _ : state)
        RecordAndUndoChange(drawing);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordAndUndoChangeOfAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
