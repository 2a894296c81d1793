// The program's side of the set-orders dialog: it makes the dialog for the
// SetOrders command, keeps it while the set-orders tool is current, and lets
// it work on the document, the selection and the view.
#pragma once

#include "dialogs/set_orders_dlg.h"

#include <QPointer>

class CTesselView;

class SetOrdersOpener final : public qm::ui::SetOrdersHost {
public:
    explicit SetOrdersOpener(CTesselView& view);
    ~SetOrdersOpener() override;
    SetOrdersOpener(const SetOrdersOpener&) = delete;
    SetOrdersOpener& operator=(const SetOrdersOpener&) = delete;

    // Shows the dialog, made first when there is none, then every layer in
    // the control panel.
    void Open();
    // The set-orders tool's calls: the list items follow the selection; the
    // tool was switched off (the dialog closes without a commit).
    void Sync();
    void Close();
    // The open dialog, or null.
    qm::ui::CSetOrdersDlg* Dialog() const { return dialog_; }

    // SetOrdersHost
    CShapeList& Document() override;
    std::vector<qm::COLORREF> LayerColoursInOutputOrder() override;
    bool IsSelected(CShape* shape) override;
    void Select(CShape* shape) override;
    void DeselectAll() override;
    void InvalidateSelectionArea() override;
    void InvalidateView() override;
    void DocumentReordered() override;
    void SelectPickTool() override;

private:
    CTesselView& view_;
    QPointer<qm::ui::CSetOrdersDlg> dialog_;
};
