/*
 * Runs the array and editing dialogs modally and turns each outcome into a plain value for the
 * view's commands. The Ask functions return an empty optional, or false, unless the user accepts,
 * so callers need no dialog types. Input comes from the global settings, the drawing and the
 * selection, and the view is looked up under the frame. The array output and move dialogs work
 * through a helper object, a session or a target, that this code creates just before the dialog.
 */
#include "array_editing_dialogs.h"

#include "array_dialogs/array_copys_dlg.h"
#include "array_dialogs/array_output_session.h"
#include "array_dialogs/array_param_dlg.h"
#include "editing_dialogs/add_offset_line_dlg.h"
#include "editing_dialogs/curve_smooth_dlg.h"
#include "editing_dialogs/move_data_dlg.h"
#include "editing_dialogs/rotate_object_dlg.h"
#include "editing_dialogs/size_dlg.h"
#include "groups/select_shape.h"
#include "services/array_copy_preview.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"
#include "tools/selection_ops.h"
#include "undo/undo_history.h"
#include "view/tessel_view.h"

#include <QWidget>

#include <string_view>

namespace qm::ui {
namespace {

CTesselView* ViewOf(QWidget* frame) { return frame != nullptr ? frame->findChild<CTesselView*>() : nullptr; }

// The view is looked up once, when the callback is made, and kept as a plain pointer. The callback
// must therefore not be used after the view is gone; without a view it does nothing.
std::function<void()> RedrawOf(QWidget* frame)
{
    return [view = ViewOf(frame)] {
        if (view != nullptr)
            view->Redraw();
    };
}

} // namespace

bool OffersArrayEditingDialog(DialogHost::Dialog dialog)
{
    using D = DialogHost::Dialog;
    switch (dialog) {
    case D::Size:
    case D::ArrayCopies:
    case D::Rotation:
    case D::SmoothLevel:
    case D::OffsetLine:
    case D::ArrayOutput:
    case D::MoveData: return true;
    default: return false;
    }
}

// Compares the text, not the pointer. The key must not be null, since string_view measures its
// length.
bool IsArrayEditingMessage(const char* key)
{
    const std::string_view k(key);
    return k == "ArrayCountLimit" || k == "ArrayCopyLimit";
}

std::optional<SizeValues> AskSizeDialog(QWidget* frame, const SizeValues& current)
{
    CSizeDlg dialog(frame);
    // Current and new size start equal, so accepting without an edit returns the size that was
    // passed in.
    dialog.currentX = dialog.newX = current.width;
    dialog.currentY = dialog.newY = current.height;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return SizeValues{dialog.newX, dialog.newY};
}

std::optional<ArrayCopyValues> AskArrayCopiesDialog(QWidget* frame)
{
    // The count is 0 when there is no selection object as well as when it is empty.
    const long long selected = g_Selection != nullptr ? g_Selection->GetChildren().GetCount() : 0;
    CArrayCopysDlg dialog(g_ArrayCopyPreview, selected, g_SysConfig.WorkBench.MultiLaserEn != 0, RedrawOf(frame), frame);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const ArrayCopyMembers& v = dialog.values;
    return ArrayCopyValues{v.rowCount, v.columnCount, v.rowSpacing, v.columnSpacing, v.rowShiftX, v.columnShiftY};
}

std::optional<double> AskRotationDialog(QWidget* frame)
{
    CRotateObjectDlg dialog(frame);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.angle;
}

bool AskSmoothLevelDialog(QWidget* frame)
{
    CCurveSmoothDlg dialog(g_SoftConfig.SmoothLevel, frame);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<OffsetLineValues> AskOffsetLineDialog(QWidget* frame)
{
    CAddOffsetLineDlg dialog(frame);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const OffsetLineMembers& v = dialog.values;
    return OffsetLineValues{v.connected, v.distance, v.kind, v.corner};
}

void OpenArrayOutputDialog(QWidget* frame)
{
    if (g_ShapeList == nullptr || g_Selection == nullptr)
        return;
    const WorkBenchConfig& table = g_SysConfig.WorkBench;
    // The session is declared before the dialog that uses it, so it is destroyed after it.
    ArrayOutputSession session(*g_ShapeList, *g_Selection, g_UndoHistory, g_ArrayParam, g_SoftConfig.IfShowArrayBound,
                               table.RangeX, table.RangeY);
    CArrayParamDlg dialog(session, RedrawOf(frame), frame);
    dialog.drawingWidth = session.Bounds().width;
    dialog.drawingHeight = session.Bounds().height;
    dialog.countX = g_ArrayParam.ArrayNumX;
    dialog.countY = g_ArrayParam.ArrayNumY;
    dialog.offsetX = g_ArrayParam.ArrayOffsetX;
    dialog.offsetY = g_ArrayParam.ArrayOffsetY;
    dialog.materialWidth = table.RangeX;
    dialog.materialHeight = table.RangeY;
    dialog.showBound = g_SoftConfig.IfShowArrayBound;
    // The result is ignored and no field is read back here, so a lasting change has to be made
    // through the session.
    dialog.exec();
}

// Returns the anchor the dialog ends with, even if it was not accepted, so the caller can pass it
// in next time. Without a view or a selection the given anchor comes back unchanged.
int OpenMoveDataDialog(QWidget* frame, int anchor)
{
    CTesselView* view = ViewOf(frame);
    if (view == nullptr || g_Selection == nullptr)
        return anchor;
    SelectionMoveTarget target(*g_Selection, g_UndoHistory, [view] { tools::InvalidateSelectionArea(*view); });
    CMoveDataDlg dialog(target, view);
    dialog.anchorIndex = anchor;
    dialog.exec();
    return dialog.anchorIndex;
}

} // namespace qm::ui
