/*
 * Creates, clears, opens and saves one drawing, and publishes its shape list and selection through
 * globals while the document lives. Open reads into a temporary list and settings block first and
 * clears the current drawing after the load has succeeded, so a refused file leaves shapes, layers
 * and settings alone. Both file operations leave their outcome in lastFile_, and change the path
 * name and the modified flag on success alone.
 */
#include "document/tessel_doc.h"

#include "convert/import_file.h"
#include "layer_refusals_p.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"
#include "undo/undo_history.h"

#include <memory>

namespace {

constexpr const char* kProjectExtension = "xj";

// Owns the shapes read so far, so an early return from Open frees them.
struct LoadedList {
    CShapeList list;
    ~LoadedList() { list.DeleteAll(); }
};

} // namespace

CTesselDoc::CTesselDoc()
{
    InstallLayerCallbacks(shapes_);
    g_ShapeList = &shapes_;
    g_Selection = &selection_;
    SetActiveDocument(this);
    g_UndoHistory.SetViewRedraw([this] {
        if (view_ != nullptr)
            view_->Redraw();
    });
}

CTesselDoc::~CTesselDoc()
{
    g_ControlPanel = nullptr;
    ClearDrawing();
    // The callback captures this, so the history must not keep it longer.
    g_UndoHistory.SetViewRedraw({});
    SetActiveDocument(nullptr);
    if (g_Selection == &selection_)
        g_Selection = nullptr;
    if (g_ShapeList == &shapes_)
        g_ShapeList = nullptr;
}

void CTesselDoc::ClearDrawing()
{
    // The selection goes first, as it refers to shapes that the next line deletes.
    selection_.RemoveAllChildren();
    shapes_.DeleteAll();
    g_UndoHistory.Clear();
    g_NextGroupId = 0;
    g_NextArrayGroup = 1;
}

bool CTesselDoc::OnNewDocument()
{
    ClearDrawing();
    if (view_ != nullptr) {
        view_->SelectPickTool();
        view_->FitTableToWindow();
    }
    // Reset here and not in ClearDrawing, which Open calls after loading: the loaded shapes
    // already hold ids from 1, and new ones would repeat them.
    g_NextShapeId = 1;
    modified_ = false;
    pathName_.clear();
    return true;
}

bool CTesselDoc::OnOpenDocument(const std::filesystem::path& path)
{
    if (LowerExtension(path) != kProjectExtension) {
        lastFile_ = ProjectFileResult{};
        lastFile_.status = ProjectFileStatus::WrongExtension;
        return false;
    }
    // The objects read get ids from 1; a refused file leaves the counter.
    const int nextShapeId = g_NextShapeId;
    g_NextShapeId = 1;
    LoadedList loaded;
    auto settings = std::make_unique<ProjectSettings>();
    lastFile_ = LoadProjectFile(path.string(), loaded.list, *settings);
    if (!lastFile_.ok()) {
        g_NextShapeId = nextShapeId;
        return false;
    }

    ClearDrawing();
    if (view_ != nullptr)
        view_->SelectPickTool();
    // Set after ClearDrawing, which puts it back to 1; a file whose highest group is 4 gives 5.
    g_NextArrayGroup = settings->highestArrayGroup + 1;
    // The file's layers come first, so that every shape finds its layer
    // among them: a colour the file holds no slot in use for is brought into
    // use, and past 200 colours a shape joins slot 0's layer.
    g_LayerTable = settings->layers;
    InvalidateLayerIndex();
    ForgetLayerRefusals();
    shapes_.AddTailList(&loaded.list);
    // The document now owns these shapes; left in the list, they would be deleted by ~LoadedList.
    loaded.list.RemoveAll();
    g_ProjectParams = settings->params;
    RefreshLayerList();

    g_UndoHistory.RecordList(&shapes_, 0);
    if (g_UserOrigin.UserOriginSet != 0) {
        g_UserOrigin.UserOriginSet = 0;
        if (view_ != nullptr)
            view_->Redraw();
    }
    modified_ = false;
    pathName_ = path;
    ReportLayerRefusals();
    return true;
}

bool CTesselDoc::OnSaveDocument(const std::filesystem::path& path)
{
    lastFile_ = SaveProjectFile(path.string(), shapes_, g_LayerTable, g_ProjectParams);
    if (!lastFile_.ok())
        return false;
    modified_ = false;
    pathName_ = path;
    return true;
}
