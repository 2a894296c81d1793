// CSetOrdersDlg: the modeless set-orders dialog. For one layer at a time it
// lists the shapes still to be ordered (1147) and those ordered (1148); when
// it closes the document's list is rearranged in place, layer by layer,
// ordered shapes first. The SetOrders command and the set-orders tool use it
// through SetOrdersWindow; it reaches the document and the view through
// SetOrdersHost.
#pragma once

#include "dialogs/keyed_dialog.h"
#include "set_orders/set_orders_session.h"

#include <vector>

class CShape;
class CShapeList;
class QCheckBox;
class QListWidget;

namespace qm::ui {

class CColorComboBox;

class SetOrdersHost {
public:
    virtual ~SetOrdersHost() = default;
    virtual CShapeList& Document() = 0;
    // The colours of the layers in use, in output order (renumbered first).
    virtual std::vector<COLORREF> LayerColoursInOutputOrder() = 0;
    virtual bool IsSelected(CShape* shape) = 0;
    virtual void Select(CShape* shape) = 0;
    virtual void DeselectAll() = 0;
    // The selection's area, grown by 15 pixels, redrawn.
    virtual void InvalidateSelectionArea() = 0;
    virtual void InvalidateView() = 0;
    // The document's list was rearranged: one refresh.
    virtual void DocumentReordered() = 0;
    virtual void SelectPickTool() = 0;
};

// What the SetOrders command and the set-orders tool use.
class SetOrdersWindow {
public:
    virtual ~SetOrdersWindow() = default;
    // Selects each listed shape that is selected in the document, without
    // telling the document back.
    virtual void SyncSelectionFromView() = 0;
    // The tool was switched off while the dialog was open: nothing is
    // committed, hidden layers are shown again and the dialog deletes itself
    // later.
    virtual void CloseForToolSwitch() = 0;
};

class CSetOrdersDlg final : public KeyedDialog, public SetOrdersWindow {
public:
    explicit CSetOrdersDlg(SetOrdersHost& host, QWidget* parent = nullptr,
                           const CLanguageTable* table = &g_LanguageTable);

    void SyncSelectionFromView() override;
    void CloseForToolSwitch() override;

    int CurrentPosition() const { return current_; }
    const SetOrdersSession& Session() const { return session_; }

    void accept() override {} // Enter does nothing
    void reject() override;   // Escape and the close box commit and close

protected:
    void OnInitDialog() override;

private:
    enum class Move { One, All, Top, Up, Down, Bottom, Reverse };

    void ShowPosition(int position);
    void ReadSelection();
    void Apply(Move move);
    void ChangeLayer(int position);
    void Commit();
    void ApplyCloseOtherLayers();
    void ShowEveryShape();
    void SelectFromLists();
    void Reset();
    void Finish(bool pickTool);

    SetOrdersHost& host_;
    SetOrdersSession session_;
    int current_ = -1;
    bool closing_ = false;
    CColorComboBox* layers_ = nullptr;
    QListWidget* pending_ = nullptr;
    QListWidget* ordered_ = nullptr;
    QCheckBox* closeOther_ = nullptr;
};

} // namespace qm::ui
