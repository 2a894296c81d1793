// The Import command: a drawing, work file or image into the drawing,
// selected and centred on the work table.
#include "convert/import_file.h"
#include "document/tessel_doc.h"
#include "joining/join_curves.h"
#include "layer_refusals_p.h"
#include "language/language_table.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "undo/undo_history.h"

#include <cmath>

namespace {

constexpr float kMmPerInch = 25.4f;

// Empties the list into `into` without deleting.
void MoveAll(CShapeList& from, CShapeList& into)
{
    // Both lists hold the same pointers until RemoveAll, which leaves the shapes with one owner.
    into.AddTailList(&from);
    from.RemoveAll();
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // Compares the text of the paths without asking the disk, so a relative and an absolute path
    // to one file differ; OnImport then simply reads the file again.
    return a.lexically_normal() == b.lexically_normal();
}

void UniteLines(CShapeList& list, ImportDialogs& dialogs)
{
    CShapeList output;
    CShapeList absorbed;
    const float tolerance = g_SoftConfig.UniteTolerance;
    // The job captures locals by reference, which holds because the call returns only when the job
    // is done.
    dialogs.RunBehindWaitDialog([&] { JoinCurves(tolerance, list, output, absorbed); });
    // Drops the old pointers without deleting: the joined result comes back from output, and the
    // shapes in absorbed are deleted below.
    list.RemoveAll();
    MoveAll(output, list);
    absorbed.DeleteAll();
}

void ScalePlt(CShapeList& list)
{
    const float s = PltScale(g_SoftConfig.PltUnit);
    // Taken once before the loop, so that all shapes scale about the same corner and keep their
    // relative places.
    const qm::RectF bounds = list.GetBoundsF();
    for (CShape* shape : list)
        shape->Scale(s, s, bounds.x, bounds.y);
}

} // namespace

std::string ImportFileFilter()
{
    std::string all;
    g_LanguageTable.GetDialogText("AllSupportedFiles", all);
    return all + "|*.ai;*.dxf;*.plt;*.dst;*.bmp;*.gif;*.jpg;*jpe;*.jpeg;*.las|" +
           "\t\tPLT-HPGL Plotter File|*plt|" + "\t\tAI-Adobe Illustrator|*.ai|" + "\t\tDXF-AutoCAD|*.dxf|" +
           "\t\tDST(*.dst)|*.dst|" + "\t\tBMP(*.bmp)|*.bmp|" + "\t\tJPG(*.jpe;*.jpg;*.jpeg)|*.jpe;*.jpg;*.jpeg|" +
           "\t\tGIF(*.gif)|*.gif|" + "\t\tLAS(*.las)|*.las|";
}

float PltScale(float pltUnit)
{
    // The negated test also catches NaN, and isfinite catches infinity, which would give scale 0.
    // The default 1016 gives 25.4 / 1016 = 0.025.
    if (!(pltUnit > 0.0f) || !std::isfinite(pltUnit))
        pltUnit = SoftConfig{}.PltUnit;
    return kMmPerInch / pltUnit;
}

void CTesselDoc::AdjustImported(const std::string& extension, CShapeList& list, ImportDialogs& dialogs)
{
    if (extension == "dst") {
        // Cancelling the options does not cancel the import; the shapes go in as they were read.
        if (!dialogs.AskDstOptions())
            return;
        if (g_SoftConfig.IfSmoothDstData != 0)
            list.SmoothAll(g_SoftConfig.SmoothLevel);
        if (g_SoftConfig.IfAutoCloseDstData != 0)
            list.CloseAll();
    } else if (extension == "dxf") {
        if (dialogs.AskDxfOptions() && g_SoftConfig.IfUniteDxfData != 0)
            UniteLines(list, dialogs);
    } else if (extension == "plt") {
        // Must come before ScalePlt, which reads the unit this dialog stores.
        dialogs.AskPltUnit();
        ScalePlt(list);
    }
}

ImportOutcome CTesselDoc::OnImport(ImportDialogs& dialogs)
{
    const std::optional<ImportChoice> choice = dialogs.ChooseFile(ImportFileFilter());
    if (!choice)
        return ImportOutcome::Cancelled;
    const std::string extension = LowerExtension(choice->path);
    CShapeList list;
    CShapeList* preview = choice->previewShapes;
    // Shapes the preview read from another file than the one chosen are not taken.
    if (preview != nullptr && !preview->IsEmpty() && SameFile(choice->previewPath, choice->path)) {
        MoveAll(*preview, list);
    } else if (ReadImportFile(choice->path, list).status != ImportStatus::Ok) {
        return ImportOutcome::Refused;
    }
    if (list.IsEmpty())
        return ImportOutcome::Nothing;

    AdjustImported(extension, list, dialogs);
    // Adding to shapes_ runs the layer callbacks, so older refusals are cleared first and the
    // report at the end covers this import alone.
    ForgetLayerRefusals();
    shapes_.AddTailList(&list);
    selection_.RemoveAllChildren();
    selection_.SelectList(&list);
    // The drawing holds the shapes now; the local list just lets go of its pointers.
    list.RemoveAll();

    const qm::RectF b = selection_.GetBoundsF();
    const WorkBenchConfig& bench = g_SysConfig.WorkBench;
    // The table's centre is at (RangeX / 2, -RangeY / 2). With RangeX 1000 and bounds from 10 to
    // 90, dx is 500 - 50 = 450.
    const float dx = static_cast<float>(bench.RangeX / 2) - (b.x + b.width / 2.0f);
    const float dy = static_cast<float>(-(bench.RangeY / 2)) - (b.y + b.height / 2.0f);
    selection_.Offset(dx, dy);
    g_UndoHistory.RecordList(&selection_.GetChildren(), 0);
    if (view_ != nullptr)
        view_->Redraw();
    ReportLayerRefusals();
    return ImportOutcome::Imported;
}
