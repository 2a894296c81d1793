/*
 * Keeps at most one set-orders dialog and answers its requests on the global document, selection
 * and layer table. Open makes the dialog or raises the one there is, Sync refreshes it, and Close
 * lets it go, so the next Open makes a new one.
 */
#include "set_orders_opener.h"

#include "groups/select_shape.h"
#include "layers/layer_table.h"
#include "machine_ui/control_panel.h"
#include "services/document_hooks.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "tools/selection_ops.h"
#include "view/tessel_view.h"

SetOrdersOpener::SetOrdersOpener(CTesselView& view) : view_(view) {}

SetOrdersOpener::~SetOrdersOpener() { delete dialog_.data(); }

void SetOrdersOpener::Open()
{
    if (dialog_ == nullptr)
        dialog_ = new qm::ui::CSetOrdersDlg(*this, &view_);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    // The cast gives null when no control panel is installed, and the step is then skipped.
    if (auto* panel = dynamic_cast<machine::ControlPanel*>(g_ControlPanel))
        panel->ShowAllLayers();
}

void SetOrdersOpener::Sync()
{
    if (dialog_ != nullptr)
        dialog_->SyncSelectionFromView();
}

void SetOrdersOpener::Close()
{
    if (dialog_ != nullptr)
        dialog_->CloseForToolSwitch();
    dialog_ = nullptr;
}

CShapeList& SetOrdersOpener::Document() { return *g_ShapeList; }

std::vector<qm::COLORREF> SetOrdersOpener::LayerColoursInOutputOrder()
{
    // Positions are renumbered first, then read from 0 until a negative slot ends the walk: slots
    // 2, 0, -1 give the colours of slots 2 and 0, in that order.
    RenumberLayerOrder();
    std::vector<qm::COLORREF> colours;
    for (int position = 0;; ++position) {
        const int slot = GetLayerAtOutputPos(position);
        if (slot < 0)
            break;
        colours.push_back(g_LayerTable[static_cast<std::size_t>(slot)].Color);
    }
    return colours;
}

bool SetOrdersOpener::IsSelected(CShape* shape) { return shape->IsSelected() != 0; }

void SetOrdersOpener::Select(CShape* shape) { g_Selection->Select(shape); }

void SetOrdersOpener::DeselectAll() { g_Selection->RemoveAllChildren(); }

void SetOrdersOpener::InvalidateSelectionArea() { tools::InvalidateSelectionArea(view_); }

void SetOrdersOpener::InvalidateView() { view_.Redraw(); }

void SetOrdersOpener::DocumentReordered()
{
    SetActiveDocumentModified(1);
    RefreshLayerList();
    view_.Redraw();
}

void SetOrdersOpener::SelectPickTool() { view_.SelectPickTool(); }
