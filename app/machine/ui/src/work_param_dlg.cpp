/*
 * Edits the work parameters of one layer at a time, with a layer list beside four parameter pages.
 * The layer in hand is the copy layer_, with slot_ as its place in g_LayerTable. LoadPages and
 * UpdateControls carry it to the screen and ReadPages brings it back. Choosing another row writes
 * the copy to the table and loads the next layer. Clicks on a row's image change flags_ at once,
 * and Cancel puts back the flags given to SetLayer.
 */
#include "machine_ui/work_param_dlg.h"

#include "panel/layer_objects.h"
#include "services/document_hooks.h"
#include "settings/settings_globals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace machine {
namespace {

// The red byte is the lowest one in a COLORREF: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor FromColorRef(qm::COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

CWorkParamSetDlg::CWorkParamSetDlg(QWidget* parent, ModalRunner runner)
    : KeyedDialog(kResourceId, "WorkParamSetTitle", parent)
{
    list_ = new qm::ui::CCellListCtrl(*this, this);
    qm::ui::SetControlId(*list_, kLayerList);
    list_->SetImageList(qm::ui::MakeEyeImages());
    list_->SetTooltips(false);
    list_->SetCellNavigation(false);
    list_->setMinimumWidth(70);

    notOut_ = new QCheckBox(QStringLiteral("NotOutThisLayerData"), this);
    qm::ui::SetControlId(*notOut_, kNotOut);
    modes_ = new QButtonGroup(this);
    auto* modeRow = new QHBoxLayout;
    const std::pair<int, const char*> radios[] = {
        {kCut, "WorkLayerCut"}, {kEngrave, "WorkLaserEngrave"}, {kGrade, "WorkGradeEngrave"}, {kHole, "WorkHole"}};
    // The button id is the work mode and also the index of the page in pages_. Radios and pages
    // must therefore keep the same order: cut, engrave, grade, hole.
    for (int mode = 0; mode < 4; ++mode) {
        auto* radio = new QRadioButton(QString::fromUtf8(radios[mode].second), this);
        qm::ui::SetControlId(*radio, radios[mode].first);
        modes_->addButton(radio, mode);
        modeRow->addWidget(radio);
    }
    connect(modes_, &QButtonGroup::idClicked, this, [this](int mode) { SelectMode(mode); });

    swatch_ = new QFrame(this);
    qm::ui::SetControlId(*swatch_, kSwatch);
    swatch_->setFrameShape(QFrame::Box);
    swatch_->setMinimumSize(40, 20);
    swatch_->setAutoFillBackground(true);

    pages_ = new QStackedWidget(this);
    qm::ui::SetControlId(*pages_, kPageHost);
    cut_ = new CCutParamPage(pages_, std::move(runner));
    engrave_ = new CEngraveParamPage(pages_);
    grade_ = new CGradeEngraveParamPage(pages_);
    hole_ = new CHoleParamPage(pages_);
    for (QWidget* page : {static_cast<QWidget*>(cut_), static_cast<QWidget*>(engrave_),
                          static_cast<QWidget*>(grade_), static_cast<QWidget*>(hole_)})
        pages_->addWidget(page);

    QPushButton* ok = MakeButton(1, "Ok");
    QPushButton* cancel = MakeButton(2, "Cancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(1);

    auto* top = new QHBoxLayout;
    top->addWidget(notOut_);
    top->addStretch();
    top->addWidget(swatch_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addLayout(modeRow);
    right->addWidget(pages_);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(right, 1);
}

// Must be called before the dialog opens, because OnInitDialog shows what is set here. The flags
// are kept twice: flags_ follows the clicks, openerFlags_ stays as it is for reject.
void CWorkParamSetDlg::SetLayer(int slot, const LayerParam& layer, const panel::LayerFlags& flags)
{
    slot_ = slot;
    layer_ = layer;
    flags_ = flags;
    openerFlags_ = flags;
}

void CWorkParamSetDlg::OnInitDialog()
{
    // The column comes before RefreshList, so that the rows have somewhere to be drawn.
    list_->InsertColumn({DialogText("LayerListLayer"), 50, qm::ColumnAlignment::Left});
    LoadPages();
    RefreshList();
    UpdateControls();
}

void CWorkParamSetDlg::RefreshList()
{
    SetActiveDocumentModified(1);
    // The rows are gathered anew before they are counted. If the layer in hand has no row, the
    // selection is left alone.
    rows_.Refresh();
    list_->SetItemCount(rows_.Count());
    list_->RedrawItems(0, rows_.Count());
    const int row = rows_.Row(slot_);
    if (row >= 0)
        list_->selectRow(row);
}

// Only fills the blocks; the page controls change when UpdateControls calls ShowValues, so this
// has to run first.
void CWorkParamSetDlg::LoadPages()
{
    cut_->Block = layer_.CutParam;
    engrave_->Block = layer_.EngraveParam;
    grade_->Block = layer_.GradeParam;
    hole_->Block = layer_.HoleParam;
}

void CWorkParamSetDlg::UpdateControls()
{
    notOut_->setChecked(layer_.Output == 0);
    for (ParamPage* page : {static_cast<ParamPage*>(cut_), static_cast<ParamPage*>(engrave_),
                            static_cast<ParamPage*>(grade_), static_cast<ParamPage*>(hole_)})
        page->ShowValues();
    // A mode outside the engrave ... hole range shows the cut page. The stored WorkMode is left as
    // it was until the user picks a mode.
    const int mode = layer_.WorkMode >= WORK_MODE_ENGRAVE && layer_.WorkMode <= WORK_MODE_HOLE ? layer_.WorkMode : 0;
    modes_->button(mode)->setChecked(true);
    pages_->setCurrentIndex(mode);
    PaintSwatch();
}

int CWorkParamSetDlg::ShownMode() const { return pages_->currentIndex(); }

// The mode goes into layer_ at once, unlike the page values, which wait for ReadPages.
void CWorkParamSetDlg::SelectMode(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    modes_->button(mode)->setChecked(true);
    pages_->setCurrentIndex(mode);
    layer_.WorkMode = mode;
}

void CWorkParamSetDlg::PaintSwatch()
{
    QPalette palette = swatch_->palette();
    palette.setColor(QPalette::Window, FromColorRef(layer_.Color));
    swatch_->setPalette(palette);
}

// Reads all four pages, hidden ones included, since a layer keeps parameters for every mode. It
// stops at the first page that refuses, and layer_ is changed only after all have passed. The
// check box means the opposite of Output: checked gives 0.
bool CWorkParamSetDlg::ReadPages()
{
    if (!cut_->ReadValues() || !engrave_->ReadValues() || !grade_->ReadValues() || !hole_->ReadValues())
        return false;
    layer_.CutParam = cut_->Block;
    layer_.EngraveParam = engrave_->Block;
    layer_.GradeParam = grade_->Block;
    layer_.HoleParam = hole_->Block;
    layer_.Output = notOut_->isChecked() ? 0 : 1;
    return true;
}

// Returns true also when there is nothing to do, for an unknown row or the layer already in hand.
// If a page refuses its values, the selection goes back to the current layer and the result is
// false.
bool CWorkParamSetDlg::SwitchToRow(int row)
{
    const int slot = rows_.Slot(row);
    if (slot < 0 || slot == slot_)
        return true;
    if (!ReadPages()) {
        list_->selectRow(rows_.Row(slot_));
        return false;
    }
    // The old layer is stored while slot_ still names it. After that slot_ must change before
    // RefreshList, which selects the row that belongs to slot_.
    g_LayerTable[static_cast<std::size_t>(slot_)] = layer_;
    layer_ = g_LayerTable[static_cast<std::size_t>(slot)];
    slot_ = slot;
    LoadPages();
    RefreshList();
    UpdateControls();
    update();
    return true;
}

void CWorkParamSetDlg::GetCellInfo(qm::CListCellInfo& info) { rows_.FillLayerCell(info, flags_); }

void CWorkParamSetDlg::CellClicked(const qm::ListCellHit& hit)
{
    if (hit.item < 0)
        return;
    // A click on the image in the first column toggles the layer's flag and doesn't switch to that
    // layer.
    if (hit.subItem == 0 && hit.onImage) {
        panel::ToggleLayer(flags_, rows_.Slot(hit.item));
        if (redrawView_)
            redrawView_();
        list_->InvalidateCellImages(hit.item, hit.item, 0);
        return;
    }
    SwitchToRow(hit.item);
}

// The layer in hand stays in layer_ here, while layers left through SwitchToRow are already in
// g_LayerTable.
void CWorkParamSetDlg::accept()
{
    if (ReadPages())
        KeyedDialog::accept();
}

void CWorkParamSetDlg::reject()
{
    // The objects go back to the flags the opener keeps.
    panel::RestoreLayerObjects(flags_, openerFlags_);
    // Overwritten only after the restore, which needs both the changed flags and the opener's. The
    // view is redrawn last, so it shows the restored objects.
    flags_ = openerFlags_;
    if (redrawView_)
        redrawView_();
    KeyedDialog::reject();
}

} // namespace machine
