/*
 * Carries out the view's editing commands on the global drawing list, the selection and the undo
 * history. Table() pairs command ids with an action and a state rule, and leaves out commands
 * whose dialog or job runner is not there. An edit typically checks the selection, asks its
 * dialog, records undo, changes the shapes and redraws, often through Done(). Changes and
 * deletions are recorded before they happen, additions once the shapes are in the drawing. Drawing
 * and selection hold the same shape pointers, so a shape that leaves the drawing has to leave the
 * selection too.
 */
#include "undo/undo_history.h"

#include "view/view_commands.h"

#include "groups/select_shape.h"
#include "builder/work_anchor.h"
#include "hpgl/export_plt.h"
#include "imageshape/image_shape.h"
#include "joining/data_check.h"
#include "joining/join_curves.h"
#include "layers/layer_table.h"
#include "offset/offset_shapes.h"
#include "rings/path_ring.h"
#include "services/document_hooks.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"
#include "shape/shape_values.h"
#include "view/scene_renderer.h"
#include "view/tessel_view.h"
#include "view/work_time_estimate.h"

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

bool DrawingEmpty() { return g_ShapeList == nullptr || g_ShapeList->IsEmpty(); }
bool SelectionEmpty() { return g_Selection == nullptr || g_Selection->IsEmpty(); }
// Callers must have ruled out a null g_Selection first, through SelectionEmpty() or through the
// state rule of the command.
CShapeList& Selected() { return g_Selection->GetChildren(); }

// The selection when it is exactly one image shape.
CImageShape* OneSelectedImage()
{
    // The count is tested before GetHead(), so the head is read only from a list with exactly one
    // entry.
    if (SelectionEmpty() || Selected().GetCount() != 1 || Selected().GetHead()->GetType() != SHAPE_IMAGE)
        return nullptr;
    return dynamic_cast<CImageShape*>(Selected().GetHead());
}

ViewCommandState Enabled(bool on) { return {on, false}; }

// Walks back from the tail, so the first selected shape it meets is the last in drawing order.
// Gives null when none is selected.
const CShape* LastSelectedInDrawingOrder()
{
    for (POSITION pos = g_ShapeList->GetTailPosition(); pos != nullptr;) {
        const CShape* s = CShapeList::GetPrev(pos);
        if (s->IsSelected() != 0)
            return s;
    }
    return nullptr;
}

// The last selected shape in drawing order with the selected shapes before
// it that share its innermost group id.
qm::RectF AlignReference()
{
    const CShape* last = LastSelectedInDrawingOrder();
    if (last == nullptr)
        return {};
    // A shape outside any group is its own reference.
    if (last->GroupIds().empty())
        return last->GetBoundsF();
    // Group ids run from the outermost to the innermost: with ids 3 and 7, only shapes whose last
    // id is also 7 join the unit.
    const int group = last->GroupIds().back();
    CShapeList unit;
    for (CShape* s : *g_ShapeList) {
        if (s->IsSelected() != 0 && !s->GroupIds().empty() && s->GroupIds().back() == group)
            unit.AddTail(s);
        // Nothing after this shape is selected, so the walk can end here without missing a member.
        if (s == last)
            break;
    }
    return unit.GetBoundsF();
}

} // namespace

ViewCommands::ViewCommands(CTesselView& view, DialogHost& dialogs, ViewJobRunner jobs)
    : view_(view), dialogs_(dialogs), jobs_(std::move(jobs)), clipboard_(std::make_unique<CShapeList>())
{
}

// The clipboard owns its shapes and must free them itself. The local shape lists elsewhere only
// borrow pointers and are dropped without DeleteAll().
ViewCommands::~ViewCommands() { clipboard_->DeleteAll(); }

const CShapeList& ViewCommands::Clipboard() const { return *clipboard_; }

bool ViewCommands::SetOrdersCurrent() const { return view_.currentToolId() == tools::TOOL_SET_ORDERS; }

void ViewCommands::SetOrders()
{
    // Choosing the command again while its tool is current must not open the dialog a second time.
    if (SetOrdersCurrent())
        return;
    view_.SetCurrentTool(tools::TOOL_SET_ORDERS);
    dialogs_.OpenSetOrders();
}

void ViewCommands::Done()
{
    // The shapes have just changed, so the bounds of the selection are brought up to date before
    // anything reads or draws them.
    g_Selection->RecalcBounds();
    view_.Redraw();
}

void ViewCommands::MirrorVert() { Mirror(true); }

void ViewCommands::MirrorHorz() { Mirror(false); }

void ViewCommands::Mirror(bool vertical)
{
    view_.SelectPickTool();
    if (SelectionEmpty())
        return;
    // The mirror axis runs through the middle of these bounds, so the selection stays in place: y
    // 10 and height 40 give an axis at y = 30.
    const qm::RectF b = g_Selection->GetBoundsF();
    g_UndoHistory.RecordList(&Selected(), UNDO_CHANGED);
    if (vertical)
        g_Selection->MirrorVert(b.y + b.height / 2);
    else
        g_Selection->MirrorHorz(b.x + b.width / 2);
    Done();
}

void ViewCommands::CenterToTable()
{
    if (SelectionEmpty())
        return;
    view_.SelectPickTool();
    const qm::RectF b = g_Selection->GetBoundsF();
    const ViewGeometry& g = view_.Geometry();
    g_UndoHistory.RecordList(&Selected(), UNDO_CHANGED);
    // The table extends towards negative y, so its centre is (width / 2, -height / 2). For a 1000
    // by 600 table and a 200 by 100 selection at (0, -100), dx is 500 - 100 = 400 and dy is -300 +
    // 50 = -250.
    const double dx = g.tableWidth / 2 - (b.x + b.width / 2.0);
    const double dy = -(g.tableHeight / 2) - (b.y + b.height / 2.0);
    g_Selection->Offset(static_cast<float>(dx), static_cast<float>(dy));
    Done();
}

void ViewCommands::DataSize()
{
    if (SelectionEmpty())
        return;
    view_.SelectPickTool();
    const qm::RectF b = g_Selection->GetBoundsF();
    // Cuts off after three decimals instead of rounding, so the dialog shows 12.3456 as 12.345.
    const auto thousandths = [](double v) { return static_cast<double>(static_cast<long long>(v * 1000.0)) * 0.001; };
    const std::optional<SizeValues> size = dialogs_.AskSize({thousandths(b.width), thousandths(b.height)});
    if (!size)
        return;
    // Recorded only after the dialog was accepted, so a cancel leaves no undo step.
    g_UndoHistory.RecordList(&Selected(), UNDO_CHANGED);
    // Sizes of 0.0005 or less, negative ones included, are raised to 0.0005, which keeps the scale
    // factors below positive.
    const double w = !(size->width > 0.0005) ? 0.0005 : size->width; // NaN too
    const double h = !(size->height > 0.0005) ? 0.0005 : size->height;
    // Asking for 100 on a width of 50 gives a factor of 2. An upright line has no width to divide
    // by, so asking for 20 there gives 20 * 1000 = 20000.
    const double sx = b.width != 0.0f ? w / b.width : w * 1000.0;
    const double sy = b.height != 0.0f ? h / b.height : h * 1000.0;
    // Scaling about the centre of the old bounds keeps the selection where it is.
    g_Selection->Scale(static_cast<float>(sx), static_cast<float>(sy), b.x + b.width / 2, b.y + b.height / 2);
    Done();
}

void ViewCommands::ArrayCopy()
{
    if (SelectionEmpty())
        return;
    view_.SelectPickTool();
    const std::optional<ArrayCopyValues> v = dialogs_.AskArrayCopies();
    if (!v)
        return;
    // Limits before any negation (INT_MIN has no positive twin).
    if (v->rows < -kMaxArrayCount || v->rows > kMaxArrayCount || v->columns < -kMaxArrayCount ||
        v->columns > kMaxArrayCount) {
        dialogs_.ShowMessage("ArrayCountLimit");
        return;
    }
    // A negative count builds the array in the opposite direction; the size of the array comes
    // from the absolute value.
    const int rowSign = v->rows < 0 ? -1 : 1, colSign = v->columns < 0 ? -1 : 1;
    const int R = std::abs(v->rows), C = std::abs(v->columns);
    if (R <= 1 && C <= 1)
        return;
    // Widened before multiplying, so the product cannot overflow an int. It covers the whole grid
    // with the original cell: 3 rows by 4 columns of 2 shapes count as 24, though 22 are cloned.
    const long long copies = static_cast<long long>(R) * C * static_cast<long long>(Selected().GetCount());
    if (copies > kMaxArrayCopies) {
        dialogs_.ShowMessage("ArrayCopyLimit");
        return;
    }
    const qm::RectF b = g_Selection->GetBoundsF();
    // In this mode the shapes also carry an array group number and their cell. The originals take
    // cell (0, 0), and the number moves on after the loop so the next array gets its own.
    const bool twoHeads = g_SysConfig.WorkBench.MultiLaserEn == 1;
    if (twoHeads)
        for (CShape* s : Selected())
            s->SetArrayPlace(g_NextArrayGroup, 0, 0);
    const std::vector<CShape*> sources(Selected().begin(), Selected().end());
    CShapeList added;
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) {
            // Cell (0, 0) is the selection itself, which stays where it is.
            if (i == 0 && j == 0)
                continue;
            // Positive rows go towards negative y: with height 10 and gap 2, row 2 lies at -24, or
            // at +24 when the row count is negative.
            double dy = -(b.height + v->rowGap) * i * rowSign;
            double dx = (b.width + v->columnGap) * j * colSign;
            // The stagger does not add up and ignores the sign of the counts: columns 1 and 3 are
            // shifted by staggerY, while column 2 is back in line. Rows do the same with staggerX.
            if (j % 2 != 0)
                dy += v->staggerY;
            if (i % 2 != 0)
                dx += v->staggerX;
            for (const CShape* s : sources) {
                CShape* copy = s->Clone();
                if (twoHeads)
                    copy->SetArrayPlace(g_NextArrayGroup, j * colSign, i * rowSign);
                copy->Offset(static_cast<float>(dx), static_cast<float>(dy));
                g_ShapeList->AddTail(copy);
                added.AddTail(copy);
            }
        }
    if (twoHeads)
        ++g_NextArrayGroup;
    view_.Redraw();
    // All copies go into one record, so the array is a single undo step. The originals stay
    // selected.
    g_UndoHistory.RecordList(&added, UNDO_ADDED);
}

void ViewCommands::Align(int mode)
{
    if (SelectionEmpty())
        return;
    // Taken before the selection moves, because the reference is itself part of the selection.
    const qm::RectF r = AlignReference();
    g_UndoHistory.RecordList(&Selected(), UNDO_CHANGED);
    // Modes without a case below, such as ALIGN_LEFT, use this corner as it is. With x 10 and
    // width 40, ALIGN_RIGHT moves x to 50 and ALIGN_CENTER_HORZ to 30.
    float x = r.x, y = r.y;
    switch (mode) {
    case ALIGN_RIGHT: x = r.x + r.width; break;
    case ALIGN_BOTTOM: y = r.y + r.height; break;
    case ALIGN_CENTER_HORZ: x = r.x + r.width / 2; break;
    case ALIGN_CENTER_VERT: y = r.y + r.height / 2; break;
    case ALIGN_CENTER:
        x = r.x + r.width / 2;
        y = r.y + r.height / 2;
        break;
    default: break;
    }
    g_Selection->Align(x, y, mode);
    Done();
}

void ViewCommands::Group()
{
    // Recorded before both the grouping and the recolouring, so one record covers the two. The
    // CanGroup() rule in Table() is what rules out a null selection here.
    g_UndoHistory.RecordList(&Selected(), UNDO_CHANGED);
    g_Selection->Group();
    // The whole group takes the colour of its last shape in drawing order, and the layer list is
    // refreshed only if SetColor() reports a nonzero result.
    const CShape* last = LastSelectedInDrawingOrder();
    if (last != nullptr && g_Selection->SetColor(last->GetColor()) != 0)
        RefreshLayerList();
    Done();
}

void ViewCommands::Break()
{
    g_UndoHistory.RecordList(&Selected(), UNDO_CHANGED);
    g_Selection->Break();
    Done();
}

void ViewCommands::ApplyColour(int id, qm::COLORREF colour)
{
    // While the set orders tool is current, the entry with id 32841 is the only one let through.
    if (SetOrdersCurrent() && id != 32841)
        return;
    if (!SelectionEmpty() && g_Selection->SetColor(colour) != 0) {
        RefreshLayerList();
        view_.Redraw();
    }
}

void ViewCommands::Undo() { Replay(true); }

void ViewCommands::Redo() { Replay(false); }

void ViewCommands::Replay(bool undo)
{
    // Table() knows only whether there is a step to replay. This test also blocks the replay
    // during a mouse drag, when the view holds the capture.
    if (SetOrdersCurrent() || view_.hasCapture())
        return;
    // Emptied before the replay, since the history may take shapes out of the drawing that the
    // selection still points to.
    g_Selection->RemoveAllChildren();
    if (undo)
        g_UndoHistory.Undo();
    else
        g_UndoHistory.Redo();
    view_.Redraw();
}

void ViewCommands::Copy()
{
    if (SetOrdersCurrent() || SelectionEmpty())
        return;
    clipboard_->DeleteAll();
    for (const CShape* s : Selected()) {
        CShape* copy = s->Clone();
        // The clones sit 5 units off, so the first paste does not cover the originals.
        copy->Offset(5.0f, 5.0f);
        clipboard_->AddTail(copy);
    }
}

void ViewCommands::Cut()
{
    if (SetOrdersCurrent() || SelectionEmpty())
        return;
    clipboard_->DeleteAll();
    g_UndoHistory.RecordList(&Selected(), UNDO_DELETED); // while they stand in the drawing
    RemoveSelectedFromDrawing();
    // The shapes themselves move to the clipboard, not clones. Their pointers are saved first,
    // because emptying the selection also empties the list they are read from.
    const std::vector<CShape*> cut(Selected().begin(), Selected().end());
    g_Selection->RemoveAllChildren();
    for (CShape* s : cut)
        clipboard_->AddTail(s);
    view_.Redraw();
}

void ViewCommands::Paste()
{
    if (SetOrdersCurrent() || clipboard_->IsEmpty())
        return;
    CShapeList pasted;
    for (CShape* s : *clipboard_) {
        pasted.AddTail(s->Clone());
        // The clipboard shape moves on after each paste, so repeated pastes fan out: offsets of 5,
        // 10 and 15 after Copy(), and 0, 5 and 10 after Cut(), which adds no offset of its own.
        s->Offset(5.0f, 5.0f);
    }
    g_ShapeList->AddTailList(&pasted);
    g_UndoHistory.RecordList(&pasted, UNDO_ADDED);
    g_Selection->RemoveAllChildren();
    g_Selection->SelectList(&pasted);
    view_.Redraw();
}

void ViewCommands::SelectAll()
{
    // The menu entry has no state rule, so this test alone decides whether the command runs.
    if (view_.currentToolId() != tools::TOOL_PICK || DrawingEmpty() || view_.hasCapture())
        return;
    g_Selection->RemoveAllChildren();
    // Hidden shapes are left out, so later commands do not change what the user cannot see.
    CShapeList shown;
    for (CShape* s : *g_ShapeList)
        if (s->IsShown() != 0)
            shown.AddTail(s);
    g_Selection->SelectList(&shown);
    view_.Redraw();
}

void ViewCommands::ReverseDirection()
{
    if (view_.currentToolId() != tools::TOOL_DEFINE_CUT_ROUTE || SelectionEmpty() || view_.hasCapture())
        return;
    // Marked modified and recorded, so Undo turns it back and the change is
    // not lost on close; the user origin stays set.
    g_UndoHistory.RecordListKeepOrigin(&Selected(), UNDO_CHANGED);
    g_Selection->ReverseDirection();
    view_.Redraw();
}

void ViewCommands::InvertColors()
{
    // Only the images are recorded, and a selection without any leaves no undo step.
    CShapeList images;
    g_Selection->GetImageShapes(images);
    if (images.IsEmpty())
        return;
    g_UndoHistory.RecordList(&images, UNDO_CHANGED);
    g_Selection->InvertColors();
    view_.Redraw();
}

void ViewCommands::UniteLines()
{
    view_.SelectPickTool();
    const std::optional<float> tolerance = dialogs_.AskUniteLines();
    if (!tolerance || DrawingEmpty())
        return;
    // The shapes stay hidden until the list has been rebuilt, so the view does not draw them while
    // the job works on them.
    view_.SetShapesShown(false);
    g_Selection->RemoveAllChildren();
    // The job works on a plain copy of the entries; the absorbed shapes go
    // to the history, which puts them back on Undo.
    CShapeList input, output, absorbed;
    for (CShape* s : *g_ShapeList)
        input.AddTail(s);
    // The history has to see the drawing as it was before the join; EndJoin() completes the step
    // with the absorbed shapes.
    g_UndoHistory.BeginJoin(*g_ShapeList);
    // The work fills local lists by reference and they are read straight afterwards, so the runner
    // must not return before the work has ended.
    jobs_(kJobUniteLines, [&] { JoinCurves(*tolerance, input, output, absorbed); });
    // Drops the pointers without freeing the shapes, since output and absorbed may still hold
    // them.
    g_ShapeList->RemoveAll();
    g_ShapeList->AddTailList(&output);
    g_UndoHistory.EndJoin(absorbed);
    view_.SetShapesShown(true);
}

void ViewCommands::SimulateWork()
{
    if (DrawingEmpty() || !simulate_)
        return;
    view_.SelectPickTool();
    // Filled by the job. It is freed here if the job fails or is aborted, and handed to the view
    // otherwise.
    PathLayer* ring = nullptr;
    const ViewJobOutcome outcome = simulate_(&ring);
    if (outcome.result == 0 || outcome.aborted) {
        FreePathLayers(ring);
        return;
    }
    // The start point is taken from the box of the whole array output, not of the single drawing.
    const qm::RectF box = ArrayOutputBox(g_ShapeList->GetBoundsF(), g_ArrayParam);
    double x = 0.0, y = 0.0;
    GetDatumPoint(&x, &y, box.x, box.y, box.width, box.height, g_ProjectParams.LaserHeadPos);
    view_.StartSimulation(ring, x, y);
}

void ViewCommands::Export()
{
    view_.SelectPickTool();
    if (DrawingEmpty())
        return;
    const std::optional<std::string> path = dialogs_.AskExportPath();
    // A cancelled dialog and an empty path both end the command without a message.
    if (!path || path->empty())
        return;
    if (ExportPlt(*g_ShapeList, *path, g_SoftConfig.PltUnit) == 0)
        dialogs_.ShowMessage("ExportFailed");
}

// Selects what the check found and gives the number of distinct shapes. No value means the check
// failed or was aborted, and the old selection stays; 0 means it ran and found nothing, and the
// selection is then empty.
std::optional<int> CheckAndSelect(const DataCheckJob& job)
{
    CShapeList found;
    const ViewJobOutcome outcome = job(found);
    if (outcome.result != 1 || outcome.aborted)
        return std::nullopt;
    // A shape both open and overlapping is listed twice but counts once.
    std::unordered_set<const CShape*> seen;
    CShapeList distinct;
    // insert() reports true only the first time a pointer is seen, so A, B, A becomes A, B in that
    // order, with a count of 2.
    for (CShape* s : found)
        if (seen.insert(s).second)
            distinct.AddTail(s);
    g_Selection->RemoveAllChildren();
    g_Selection->SelectList(&distinct);
    return distinct.GetCount();
}

std::optional<int> ViewCommands::RunDataCheck()
{
    if (DrawingEmpty())
        return std::nullopt;
    // A check supplied from outside takes precedence; otherwise one is built on the job runner.
    DataCheckJob job = dataCheck_;
    if (!job) {
        if (!jobs_)
            return std::nullopt;
        job = [this](CShapeList& found) {
            // Read anew on each run, so a setting changed between two runs of the open dialog
            // takes effect.
            const bool open = g_SoftConfig.IfCloseCheck != 0, overlap = g_SoftConfig.IfOverlapCheck != 0;
            const float tolerance = g_SoftConfig.OverlapErrLen;
            return jobs_(kJobCheckData, [&] {
                if (open)
                    CollectOpenShapes(*g_ShapeList, found);
                if (overlap)
                    CheckPointOverlap(*g_ShapeList, found, tolerance);
            });
        };
    }
    const std::optional<int> count = CheckAndSelect(job);
    // Also needed for a count of 0, because the previous selection has been cleared.
    if (count)
        view_.Redraw();
    return count;
}

void ViewCommands::CheckData()
{
    view_.SelectPickTool();
    // The dialog gets a callback instead of a result, so it can run the check itself and more than
    // once. The callback uses this object, which must outlive it.
    dialogs_.OpenDataCheck([this] { return RunDataCheck(); });
}

void ViewCommands::SimulateSpeed() { dialogs_.AskSimulateSpeed(); }

void ViewCommands::ImageNet()
{
    view_.SelectPickTool();
    CImageShape* old = OneSelectedImage();
    // The dialog comes last in the test, so it opens only when there is one image to work on and a
    // runner to do it.
    if (old == nullptr || !jobs_ || !dialogs_.AskImageNet())
        return;
    // Read after the dialog returns, so a value it changes counts for this run.
    const int cell = g_SoftConfig.BmpNetSize;
    const double step = g_SoftConfig.EngraveStepLen;
    std::unique_ptr<CImageShape> made;
    const ViewJobOutcome outcome = jobs_(kJobImageNet, [&] { made.reset(old->CreateProcessedImage(cell, step)); });
    // Up to here the drawing is untouched, so a failed or aborted job needs no repair, and made
    // frees any leftover image.
    if (outcome.result != 1 || outcome.aborted || !made)
        return;
    g_Selection->RemoveAllChildren();
    // Recorded while it stands in the drawing, so Undo puts it back there.
    g_UndoHistory.AddPending(old, UNDO_DELETED);
    const POSITION at = g_ShapeList->Find(old);
    CImageShape* fresh = made.release();
    // Inserting before removing keeps the position valid and gives the new image the old one's
    // place: A, old, B becomes A, old, fresh, B and then A, fresh, B.
    g_ShapeList->InsertAfter(at, fresh);
    g_ShapeList->RemoveAt(at);
    g_UndoHistory.AddPending(fresh, UNDO_ADDED);
    // Both entries are committed together, so one Undo swaps the images back.
    g_UndoHistory.CommitPending();
    SetActiveDocumentModified(1);
    delete old; // the history holds its own copy
    CShapeList selected;
    selected.AddTail(fresh);
    g_Selection->SelectList(&selected);
    view_.Redraw();
}

void ViewCommands::SimulateTime()
{
    if (DrawingEmpty())
        return;
    // Qt's override cursor needs an application object. The flag also keeps set and restore
    // paired, as Qt stacks these cursors.
    const bool cursor = QApplication::instance() != nullptr;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const WorkTimeEstimate estimate = EstimateWorkTime(*g_ShapeList);
    // Restored before the result is shown, so the dialog does not appear under a wait cursor.
    if (cursor)
        QApplication::restoreOverrideCursor();
    dialogs_.ShowWorkTime(estimate.seconds, estimate.skippedLayers);
}

void ViewCommands::ZoomOut()
{
    const ViewGeometry& g = view_.Geometry();
    if (!g.Usable())
        return;
    // Zooms about the middle of the window and redraws only when the step reports success.
    if (view_.ZoomOutStep(g.clientWidth / 2, g.clientHeight / 2))
        view_.Redraw();
}

void ViewCommands::ZoomToTable()
{
    if (!view_.Geometry().Usable())
        return;
    view_.FitTableToWindow();
    view_.Redraw();
}

void ViewCommands::Rotate()
{
    // Set before the dialog opens, so the rotate tool stays current even if the user cancels.
    view_.SetCurrentTool(tools::TOOL_ROTATE);
    const std::optional<double> angle = dialogs_.AskRotation();
    if (!angle || *angle == 0.0 || SelectionEmpty())
        return;
    const qm::RectF b = g_Selection->GetBoundsF();
    g_UndoHistory.RecordList(&Selected(), UNDO_CHANGED);
    // The sign is turned round: an entry of 30 calls Rotate() with -30, about the centre of the
    // selection.
    g_Selection->Rotate(static_cast<float>(-*angle), b.x + b.width / 2, b.y + b.height / 2);
    Done();
}

void ViewCommands::SmoothCurve()
{
    if (SelectionEmpty())
        return;
    view_.SelectPickTool();
    if (!dialogs_.AskSmoothLevel())
        return;
    CShapeList vectors;
    // Only vector shapes are recorded for undo; other selected shapes are left out of the step.
    g_Selection->GetVectorShapes(vectors);
    g_UndoHistory.RecordList(&vectors, UNDO_CHANGED);
    g_Selection->Smooth(g_SoftConfig.SmoothLevel);
    Done();
}

// The tool stays current. The new shapes get a new cut layer, taken only
// when the job gave shapes.
void ViewCommands::OffsetLine()
{
    if (SelectionEmpty())
        return;
    const std::optional<OffsetLineValues> v = dialogs_.AskOffsetLine();
    if (!v)
        return;
    CShapeList input, output;
    g_Selection->GetVectorShapes(input);
    jobs_(kJobOffsetLine, [&] { OffsetShapes(input, output, v->kind, v->corner, v->distance); });
    if (output.IsEmpty())
        return;
    const qm::COLORREF colour = AllocCutLayer();
    for (CShape* s : output)
        s->StoreLayerColor(colour); // not in the drawing yet: attached when added
    g_ShapeList->AddTailList(&output);
    // The selection passes from the source shapes to the new ones, so the next command acts on the
    // offset result. The sources stay in the drawing.
    g_Selection->RemoveAllChildren();
    g_Selection->SelectList(&output);
    g_UndoHistory.RecordList(&output, UNDO_ADDED);
    RefreshLayerList();
    view_.Redraw();
}

void ViewCommands::ArrayOutput()
{
    view_.SelectPickTool();
    if (DrawingEmpty())
        return;
    dialogs_.OpenArrayOutput();
    view_.Redraw();
}

void ViewCommands::MoveData()
{
    if (SelectionEmpty())
        return;
    // The returned anchor is kept and passed in again the next time, so the dialog can start from
    // the last choice.
    moveAnchor_ = dialogs_.OpenMoveData(moveAnchor_);
}

// Which commands exist is settled when the table is built, while their state rules are evaluated
// each time they are called. The entries capture this object and must not be used after it is
// gone.
std::vector<ViewCommand> ViewCommands::Table()
{
    std::vector<ViewCommand> t;
    // An empty function stands for a command without a state rule. Callers must test for it,
    // because calling an empty std::function throws.
    const auto always = std::function<ViewCommandState()>{};
    const auto hasDrawing = [] { return Enabled(!DrawingEmpty()); };
    const auto hasSelection = [] { return Enabled(!SelectionEmpty()); };
    // The helper refers to local variables and is used only while the table is built; the lambdas
    // it stores copy toolId and enabled, so they stay valid afterwards.
    const auto tool = [&](int id, int toolId, std::function<bool()> enabled) {
        t.push_back({id, [this, toolId] { view_.SetCurrentTool(toolId); },
                     [this, toolId, enabled] {
                         // Looked up on each query: a tool the view does not have is disabled, not
                         // left out of the table.
                         const bool built = view_.FindViewTool(toolId) != nullptr;
                         return ViewCommandState{built && (enabled ? enabled() : true), view_.currentToolId() == toolId};
                     }});
    };
    using namespace tools;
    tool(32776, TOOL_PICK, {});
    tool(32784, TOOL_LINE, {});
    tool(32785, TOOL_RECTANGLE, {});
    tool(32787, TOOL_ELLIPSE, {});
    tool(32786, TOOL_POLYLINE, {});
    tool(32788, TOOL_BEZIER, {});
    tool(32881, TOOL_TEXT, {});
    tool(32893, TOOL_DOT, {});
    tool(32780, TOOL_PAN, {});
    tool(32779, TOOL_ZOOM_IN, {});
    tool(32796, TOOL_SNIP, {});
    tool(32809, TOOL_DEFINE_CUT_ROUTE, [] { return !DrawingEmpty(); });
    if (dialogs_.Offers(DialogHost::Dialog::SetOrders))
        t.push_back({32806, [this] { SetOrders(); }, [this] {
                         return ViewCommandState{!DrawingEmpty() && view_.FindViewTool(TOOL_SET_ORDERS) != nullptr,
                                                 SetOrdersCurrent()};
                     }});
    t.push_back({32795,
                 [this] {
                     // Choosing the tool again while it is current must not restart it.
                     if (view_.currentToolId() != TOOL_EDIT_NODE) {
                         view_.SetCurrentTool(TOOL_EDIT_NODE);
                         view_.Redraw();
                     }
                 },
                 [this] {
                     const bool one = !SelectionEmpty() && Selected().GetCount() == 1 &&
                                      Selected().GetHead()->GetType() == SHAPE_VECTOR;
                     return ViewCommandState{one, view_.currentToolId() == TOOL_EDIT_NODE};
                 }});

    t.push_back({32775, [this] { view_.Redraw(); }, always});
    t.push_back({32778, [this] { ZoomOut(); }, always});
    t.push_back({32781, [this] { ZoomToTable(); }, always});
    t.push_back({32782, [this] { view_.ZoomToAllObjects(); }, hasDrawing});

    t.push_back({32791, [this] { MirrorVert(); }, hasSelection});
    t.push_back({32792, [this] { MirrorHorz(); }, hasSelection});
    t.push_back({32783, [this] { CenterToTable(); }, hasSelection});
    if (dialogs_.Offers(DialogHost::Dialog::Size))
        t.push_back({32793, [this] { DataSize(); }, hasSelection});
    if (dialogs_.Offers(DialogHost::Dialog::ArrayCopies))
        t.push_back({32789, [this] { ArrayCopy(); }, hasSelection});
    t.push_back({32807, [this] { InvertColors(); }, [] {
                     if (SelectionEmpty())
                         return Enabled(false);
                     CShapeList images;
                     g_Selection->GetImageShapes(images);
                     return Enabled(!images.IsEmpty());
                 }});
    t.push_back({32891, [this] { Group(); }, [] { return Enabled(g_Selection != nullptr && g_Selection->CanGroup()); }});
    t.push_back({32892, [this] { Break(); }, [] { return Enabled(g_Selection != nullptr && g_Selection->CanBreak()); }});
    t.push_back({32879, [this] { ReverseDirection(); }, always});
    t.push_back({32878, [this] { SelectAll(); }, always});
    // Aligning needs at least two units; a selection that counts as one group has nothing to line
    // up with.
    const auto alignRule = [this] {
        return Enabled(!SetOrdersCurrent() && !SelectionEmpty() && Selected().CountGroups() > 1);
    };
    // The ids follow the mode values one for one, so reordering the modes would move the commands
    // to other ids.
    for (int mode = ALIGN_LEFT; mode <= ALIGN_CENTER; ++mode)
        t.push_back({32797 + mode, [this, mode] { Align(mode); }, alignRule});
    for (const LayerColour& c : layerColours_)
        t.push_back({c.id, [this, c] { ApplyColour(c.id, c.colour); }, always});

    t.push_back({57643, [this] { Undo(); }, [] { return Enabled(g_UndoHistory.CanUndo()); }});
    t.push_back({57644, [this] { Redo(); }, [] { return Enabled(g_UndoHistory.CanRedo()); }});
    t.push_back({57634, [this] { Copy(); }, hasSelection});
    t.push_back({57635, [this] { Cut(); }, hasSelection});
    t.push_back({57637, [this] { Paste(); }, [this] { return Enabled(!clipboard_->IsEmpty()); }});
    if (dialogs_.Offers(DialogHost::Dialog::UniteLines) && jobs_)
        t.push_back({32805, [this] { UniteLines(); }, hasDrawing});
    if (simulate_)
        t.push_back({32877, [this] { SimulateWork(); }, always});
    t.push_back({32885, [this] { SimulateTime(); }, hasDrawing});
    if (dialogs_.Offers(DialogHost::Dialog::ExportPath))
        t.push_back({32772, [this] { Export(); }, hasDrawing});
    if (dialogs_.Offers(DialogHost::Dialog::Rotation))
        t.push_back({32790, [this] { Rotate(); }, [this] {
                         const bool built = view_.FindViewTool(TOOL_ROTATE) != nullptr;
                         return ViewCommandState{built && !SelectionEmpty(), view_.currentToolId() == TOOL_ROTATE};
                     }});
    if (dialogs_.Offers(DialogHost::Dialog::SmoothLevel))
        t.push_back({32804, [this] { SmoothCurve(); }, hasSelection});
    if (dialogs_.Offers(DialogHost::Dialog::OffsetLine) && jobs_)
        t.push_back({32886, [this] { OffsetLine(); }, hasSelection});
    if (dialogs_.Offers(DialogHost::Dialog::ArrayOutput))
        t.push_back({32811, [this] { ArrayOutput(); }, [] {
                         // This rule also writes: the array counts go back to 1 by 1 when the
                         // state is queried, not at the moment the drawing becomes empty.
                         if (DrawingEmpty()) { // no drawing, no array
                             g_ArrayParam.ArrayNumX = 1;
                             g_ArrayParam.ArrayNumY = 1;
                         }
                         return Enabled(!DrawingEmpty());
                     }});
    // Either source of the check is enough, as RunDataCheck() falls back on the runner.
    if (dialogs_.Offers(DialogHost::Dialog::DataCheck) && (jobs_ || dataCheck_))
        t.push_back({32882, [this] { CheckData(); }, hasDrawing});
    if (dialogs_.Offers(DialogHost::Dialog::SimulateSpeed))
        t.push_back({32883, [this] { SimulateSpeed(); }, always});
    if (dialogs_.Offers(DialogHost::Dialog::ImageNet) && jobs_)
        t.push_back({32808, [this] { ImageNet(); }, [] { return Enabled(OneSelectedImage() != nullptr); }});
    if (dialogs_.Offers(DialogHost::Dialog::MachineOptions))
        t.push_back({32773, [this] { MachineOptions(); }, {}});
    return t;
}

void ViewCommands::MachineOptions()
{
    dialogs_.RunMachineOptions();
    // Redraws only when the view reports that it took a table size after the dialog.
    if (view_.TakeTableSize())
        view_.Redraw();
}
