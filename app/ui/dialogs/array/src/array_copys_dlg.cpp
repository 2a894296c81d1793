/*
 * Edits the rows, columns, gaps and shifts of an array copy and keeps a preview object, passed in
 * by reference, in step with them. Opening fills the edits and the preview without a redraw; after
 * that a usable text change goes through EditChanged to the values, then to the preview, then to
 * the redraw callback. OK reads all six edits afresh before it stores them. OK and Cancel both
 * reset the preview, but only Cancel asks for a redraw.
 */
#include "array_dialogs/array_copys_dlg.h"

#include "array_dialogs/array_layout.h"
#include "dialog_numbers/dialog_numbers.h"
#include "services/array_copy_preview.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstdlib>

namespace qm::ui {
namespace {

// The ids of the two shift edits run against the order of the axes: 1018 is the x shift, 1017 the
// y shift.
constexpr int kRows = 1003, kColumns = 1004, kRowGap = 1005, kColumnGap = 1006, kShiftX = 1018, kShiftY = 1017;

struct Field {
    int id;
    const char* key;
    bool count;
};
constexpr Field kFields[] = {{kRows, "RowNum", true},       {kColumns, "ColumnNum", true},
                             {kRowGap, "Offset", false},    {kColumnGap, "Offset", false},
                             {kShiftX, "GapalongX", false}, {kShiftY, "GapalongY", false}};

} // namespace

CArrayCopysDlg::CArrayCopysDlg(ArrayCopyPreview& preview, long long selectedShapes, bool multiLaser,
                               std::function<void()> invalidateView, QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(159, "ArrayCopysTitle", parent, table), preview_(preview), selectedShapes_(selectedShapes),
      multiLaser_(multiLaser), invalidateView_(std::move(invalidateView))
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("RowNum"), 0, 0);
    grid->addWidget(MakeEdit(kRows), 0, 1);
    grid->addWidget(MakeLabel("Offset"), 0, 2);
    grid->addWidget(MakeEdit(kRowGap), 0, 3);
    grid->addWidget(MakeLabel("ColumnNum"), 1, 0);
    grid->addWidget(MakeEdit(kColumns), 1, 1);
    grid->addWidget(MakeLabel("Offset"), 1, 2);
    grid->addWidget(MakeEdit(kColumnGap), 1, 3);
    grid->addWidget(MakeLabel("GapalongX"), 2, 0);
    grid->addWidget(MakeEdit(kShiftX), 2, 1);
    grid->addWidget(MakeLabel("GapalongY"), 2, 2);
    grid->addWidget(MakeEdit(kShiftY), 2, 3);
    AddOkCancel(*grid, 3, 2);
}

void CArrayCopysDlg::OnInitDialog()
{
    SetNumber(kRows, values.rowCount, 0);
    SetNumber(kColumns, values.columnCount, 0);
    SetNumber(kRowGap, values.rowSpacing, 1);
    SetNumber(kColumnGap, values.columnSpacing, 1);
    SetNumber(kShiftX, values.rowShiftX, 1);
    SetNumber(kShiftY, values.columnShiftY, 1);
    WritePreview();
    // Only the edit is locked: the column shift it shows still goes to the preview and is still
    // read on OK.
    if (multiLaser_)
        Control<QLineEdit>(kShiftY)->setEnabled(false);
    // Connected after the fill: opening changes nothing.
    for (const Field& f : kFields)
        connect(Control<QLineEdit>(f.id), &QLineEdit::textChanged, this, [this, id = f.id] { EditChanged(id); });
}

// Text that does not parse yet (while typing) is skipped.
void CArrayCopysDlg::EditChanged(int id)
{
    const std::optional<double> typed = ParseFiniteNumber(Control<QLineEdit>(id)->text().toUtf8().toStdString());
    if (!typed)
        return;
    // A fraction in a count edit is skipped like unfinished text, so 2.5 leaves the last whole
    // count in force.
    const bool count = id == kRows || id == kColumns;
    if (count && std::trunc(*typed) != *typed)
        return;
    const double offset = ClampNum(*typed, -kMaxArrayOffset, kMaxArrayOffset);
    // Both clamps run for each id and the switch takes the one that fits; 5000 typed as rows
    // becomes 1000.
    const int n = ClampToInt(*typed, -kMaxArrayCount, kMaxArrayCount);
    switch (id) {
    case kRows: values.rowCount = n; break;
    case kColumns: values.columnCount = n; break;
    case kRowGap: values.rowSpacing = offset; break;
    case kColumnGap: values.columnSpacing = offset; break;
    case kShiftX: values.rowShiftX = offset; break;
    default: values.columnShiftY = offset; break;
    }
    WritePreview();
    Invalidate();
}

void CArrayCopysDlg::WritePreview()
{
    preview_.columns = values.columnCount;
    preview_.rows = values.rowCount;
    // The spacing between rows is the preview's y gap, the spacing between columns its x gap.
    preview_.yGap = values.rowSpacing;
    preview_.xGap = values.columnSpacing;
    preview_.rowShift = values.rowShiftX;
    preview_.columnShift = values.columnShiftY;
    // Negative counts enter by size, and the product is widened before multiplying: 100 rows, -30
    // columns and 40 shapes give 120000 outlines.
    const long long copies = static_cast<long long>(std::abs(values.rowCount)) * std::abs(values.columnCount);
    preview_.blockOnly = copies * selectedShapes_ > kMaxPreviewCopies;
}

void CArrayCopysDlg::Invalidate()
{
    if (invalidateView_)
        invalidateView_();
}

void CArrayCopysDlg::accept()
{
    // The first edit refused ends the method with the dialog still open and nothing stored by this
    // pass.
    const auto rows = ReadInt(kRows, "RowNum", -kMaxArrayCount, kMaxArrayCount);
    if (!rows)
        return;
    const auto columns = ReadInt(kColumns, "ColumnNum", -kMaxArrayCount, kMaxArrayCount);
    if (!columns)
        return;
    const auto rowGap = ReadNumber(kRowGap, "Offset", -kMaxArrayOffset, kMaxArrayOffset);
    if (!rowGap)
        return;
    const auto columnGap = ReadNumber(kColumnGap, "Offset", -kMaxArrayOffset, kMaxArrayOffset);
    if (!columnGap)
        return;
    const auto shiftX = ReadNumber(kShiftX, "GapalongX", -kMaxArrayOffset, kMaxArrayOffset);
    if (!shiftX)
        return;
    const auto shiftY = ReadNumber(kShiftY, "GapalongY", -kMaxArrayOffset, kMaxArrayOffset);
    if (!shiftY)
        return;
    // The braces fill by position, so this order must match the member order of values.
    values = {*rows, *columns, *rowGap, *columnGap, *shiftX, *shiftY};
    preview_ = {};
    KeyedDialog::accept();
}

void CArrayCopysDlg::reject()
{
    // Reset before the redraw, so that the view paints without the preview. The values keep what
    // was typed, so a caller has to check the result first.
    preview_ = {};
    Invalidate();
    KeyedDialog::reject();
}

} // namespace qm::ui
