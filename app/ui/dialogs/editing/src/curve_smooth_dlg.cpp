/*
 * Edits the caller's smoothing level through a reference, so that variable must outlive the
 * dialog. The list index is the level less one in both directions.
 */
#include "editing_dialogs/curve_smooth_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace qm::ui {
namespace {

constexpr int kLevel = 1132;

} // namespace

CCurveSmoothDlg::CCurveSmoothDlg(std::int32_t& smoothLevel, QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(196, "CurveSmoothTitle", parent, table), smoothLevel_(smoothLevel)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("SmoothLevel"), 0, 0);
    auto* level = new QComboBox(this);
    SetControlId(*level, kLevel);
    grid->addWidget(level, 0, 1);
    AddOkCancel(*grid, 1, 0);
}

void CCurveSmoothDlg::OnInitDialog()
{
    auto* level = Control<QComboBox>(kLevel);
    for (const char* key : {"SmoothLevel1", "SmoothLevel2", "SmoothLevel3", "SmoothLevel4"})
        level->addItem(DialogText(key));
    // Clamped before it is used as an index: a level of 9 becomes 4 and selects entry 3, the last
    // one.
    smoothLevel_ = std::clamp<std::int32_t>(smoothLevel_, 1, 4);
    level->setCurrentIndex(smoothLevel_ - 1);
}

void CCurveSmoothDlg::accept()
{
    const int index = Control<QComboBox>(kLevel)->currentIndex();
    // With no entry selected the index is -1, and level 1 is stored.
    smoothLevel_ = index < 0 ? 1 : index + 1;
    KeyedDialog::accept();
}

} // namespace qm::ui
