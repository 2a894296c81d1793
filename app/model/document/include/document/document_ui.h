// What the document asks of the user interface: its first view, and the
// dialogs and the wait dialog the Import command opens.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CShapeList;

class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual void SelectPickTool() = 0;
    // Fits the whole work table into the window at zoom factor 1.0.
    virtual void FitTableToWindow() = 0;
    virtual void Redraw() = 0;
};

// The file chosen in the open dialog, with what its preview pane read.
struct ImportChoice {
    std::filesystem::path path;
    // The pane's shapes and the file it read them from; the document may
    // take the shapes over (leaving the pane's list empty).
    CShapeList* previewShapes = nullptr;
    std::filesystem::path previewPath;
};

class ImportDialogs {
public:
    virtual ~ImportDialogs() = default;
    // The open dialog with this filter; nothing when it was cancelled.
    virtual std::optional<ImportChoice> ChooseFile(const std::string& filter) = 0;
    // The DST options; true after OK, which stored SmoothLevel,
    // IfSmoothDstData and IfAutoCloseDstData.
    virtual bool AskDstOptions() = 0;
    // The DXF options; true after OK, which stored the unite tolerance and
    // IfUniteDxfData.
    virtual bool AskDxfOptions() = 0;
    // The PLT unit dialog, which stores PltUnit when it closes.
    virtual void AskPltUnit() = 0;
    // Runs the job on the worker thread behind the wait dialog (it cannot
    // be cancelled) and returns when it is done.
    virtual void RunBehindWaitDialog(const std::function<void()>& job) = 0;
};
