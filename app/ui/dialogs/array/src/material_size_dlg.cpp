/*
 * Asks for a material's width and height, showing a size that is not above 0 as 0 and storing the
 * typed sizes only once both have been read.
 */
#include "array_dialogs/material_size_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace qm::ui {
namespace {

constexpr int kWidth = 1117, kHeight = 1118;
// Only the lower bound of 0 matters for a size, so the largest double stands in as the upper one.
constexpr double kNoLimit = std::numeric_limits<double>::max();

// Not above 0 (NaN too) gives 0.
double Positive(double v) { return v > 0.0 ? v : 0.0; }

} // namespace

CMaterialSizeDlg::CMaterialSizeDlg(QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(185, "MaterialSizeTitle", parent, table)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("MaterialWidth"), 0, 0);
    grid->addWidget(MakeEdit(kWidth), 0, 1);
    grid->addWidget(MakeLabel("MaterialHeight"), 1, 0);
    grid->addWidget(MakeEdit(kHeight), 1, 1);
    AddOkCancel(*grid, 2, 0);
}

void CMaterialSizeDlg::OnInitDialog()
{
    // The members themselves are corrected, not just the texts, so a width of -5 is 0 from opening
    // on.
    materialWidth = Positive(materialWidth);
    materialHeight = Positive(materialHeight);
    SetNumber(kWidth, materialWidth, 2);
    SetNumber(kHeight, materialHeight, 2);
}

void CMaterialSizeDlg::accept()
{
    const auto width = ReadNumber(kWidth, "MaterialWidth", 0.0, kNoLimit);
    if (!width)
        return;
    const auto height = ReadNumber(kHeight, "MaterialHeight", 0.0, kNoLimit);
    if (!height)
        return;
    // Assigned after both reads, so a refused height leaves the width member unchanged too.
    materialWidth = *width;
    materialHeight = *height;
    KeyedDialog::accept();
}

} // namespace qm::ui
