// CTesselDoc: the one document. It owns the drawing (g_ShapeList, whose
// layer callbacks keep the layer table in step) and the selection
// (g_Selection), starts new drawings, opens and saves project files and
// imports drawings, images and work files.
//
// Open reads and checks the whole file before it touches the drawing: a
// file that is refused leaves the drawing, its name, the layer table and
// the placement settings as they were. Save reports a failed write and then
// leaves the modified flag set and the older file whole.
#pragma once

#include "document/document_ui.h"
#include "document/project_file.h"
#include "groups/select_shape.h"
#include "services/document_hooks.h"
#include "shape/shape_list.h"

#include <filesystem>
#include <string>

// The result of the Import command.
enum class ImportOutcome {
    Cancelled, // no file was chosen
    Nothing,   // the file gave no shapes (or could not be read)
    Refused,   // the import library gave a damaged colour table
    Imported,  // the shapes were added, selected and centred on the table
};

class CTesselDoc : public ActiveDocument {
public:
    // Installs the list's layer callbacks, points g_ShapeList and
    // g_Selection at its own and becomes the active document.
    CTesselDoc();
    CTesselDoc(const CTesselDoc&) = delete;
    CTesselDoc& operator=(const CTesselDoc&) = delete;
    ~CTesselDoc() override;

    void SetView(DocumentView* view) { view_ = view; }

    bool OnNewDocument();
    // The path's extension must be "xj"; see the class comment.
    bool OnOpenDocument(const std::filesystem::path& path);
    bool OnSaveDocument(const std::filesystem::path& path);
    // Command 32771 "Import".
    ImportOutcome OnImport(ImportDialogs& dialogs);

    // Why the last Open or Save failed.
    const ProjectFileResult& LastFileResult() const { return lastFile_; }

    void SetModifiedFlag(bool modified) override { modified_ = modified; }
    bool IsModified() const { return modified_; }
    const std::filesystem::path& GetPathName() const { return pathName_; }

    CShapeList& Shapes() { return shapes_; }
    CSelectShape& Selection() { return selection_; }

private:
    // Empties the selection, deletes every shape, clears the undo history
    // and resets the group counters.
    void ClearDrawing();
    void AdjustImported(const std::string& extension, CShapeList& list, ImportDialogs& dialogs);

    CShapeList shapes_;
    CSelectShape selection_;
    DocumentView* view_ = nullptr;
    bool modified_ = false;
    std::filesystem::path pathName_;
    ProjectFileResult lastFile_;
};

// The open dialog's filter of the Import command.
std::string ImportFileFilter();

// The scale of a PLT drawing: 25.4 / PltUnit, with a unit that is not
// above 0 (or not a number) taken as the default 1016 units per inch.
float PltScale(float pltUnit);
