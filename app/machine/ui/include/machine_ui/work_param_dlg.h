// The layer work-parameter dialog: the layer list with its eyes, the output
// flag, the work mode and the page of each mode. The opener fills the
// working copy, the current slot and the flag copy; after OK it takes the
// working copy back at CurrentSlot() and the flags. Picking another layer in
// the list stores the current one in the layer table at once.
#pragma once

#include "dialogs/cell_list_ctrl.h"
#include "machine_ui/work_param_pages.h"
#include "panel/layer_rows.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QStackedWidget;

namespace machine {

class CWorkParamSetDlg : public qm::ui::KeyedDialog, public qm::ui::ICellListOwner {
public:
    static constexpr int kResourceId = 162;
    static constexpr int kLayerList = 1194;
    static constexpr int kNotOut = 1043;
    static constexpr int kCut = 1013;
    static constexpr int kEngrave = 1014;
    static constexpr int kGrade = 1015;
    static constexpr int kHole = 1016;
    static constexpr int kPageHost = 1023;
    static constexpr int kSwatch = 1196;

    explicit CWorkParamSetDlg(QWidget* parent = nullptr, ModalRunner runner = {});

    // Before the dialog opens.
    void SetLayer(int slot, const LayerParam& layer, const panel::LayerFlags& flags);
    void SetViewRedraw(std::function<void()> redraw) { redrawView_ = std::move(redraw); }

    const LayerParam& WorkingCopy() const { return layer_; }
    int CurrentSlot() const { return slot_; }
    const panel::LayerFlags& Flags() const { return flags_; }

    void UpdateControls();
    // A work-mode button: its page and the mode.
    void SelectMode(int mode);
    // Stores the shown layer and shows the one of `row`; false when a
    // field was refused (the shown layer stays).
    bool SwitchToRow(int row);

    CCutParamPage& CutPage() { return *cut_; }
    CEngraveParamPage& EngravePage() { return *engrave_; }
    CGradeEngraveParamPage& GradePage() { return *grade_; }
    CHoleParamPage& HolePage() { return *hole_; }
    qm::ui::CCellListCtrl& List() { return *list_; }
    int ShownMode() const;

    void accept() override;
    void reject() override;

    // ICellListOwner
    void GetCellInfo(qm::CListCellInfo& info) override;
    void CellClicked(const qm::ListCellHit& hit) override;

protected:
    void OnInitDialog() override;

private:
    void RefreshList();
    void LoadPages();
    bool ReadPages();
    void PaintSwatch();

    LayerParam layer_;
    int slot_ = 0;
    panel::LayerFlags flags_{};
    panel::LayerFlags openerFlags_{};
    panel::LayerRows rows_;
    qm::ui::CCellListCtrl* list_ = nullptr;
    QCheckBox* notOut_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QFrame* swatch_ = nullptr;
    CCutParamPage* cut_ = nullptr;
    CEngraveParamPage* engrave_ = nullptr;
    CGradeEngraveParamPage* grade_ = nullptr;
    CHoleParamPage* hole_ = nullptr;
    std::function<void()> redrawView_;
};

} // namespace machine
