/*
 * Lets the user type counts and offsets for the array output and passes them to a session that
 * moves the drawing. A usable edit updates its member and the totals at once, then restarts a
 * single-shot timer; when that fires, FlushMove applies the latest values together and asks for a
 * redraw. AutoConvert works out the counts from a material size and writes them into the edits,
 * which sends them down the same path. Closing runs a move that still waits.
 */
#include "array_dialogs/array_param_dlg.h"

#include "array_dialogs/material_size_dlg.h"
#include "dialog_numbers/dialog_numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace qm::ui {
namespace {

constexpr int kWidth = 1112, kCountX = 1114, kOffsetX = 1019, kTotalWidth = 1115;
constexpr int kHeight = 1113, kCountY = 1022, kOffsetY = 1023, kTotalHeight = 1024;
constexpr int kShowBound = 1116, kAutoConver = 1000;

std::optional<double> Typed(const QLineEdit& edit) { return ParseFiniteNumber(edit.text().toUtf8().toStdString()); }

} // namespace

CArrayParamDlg::CArrayParamDlg(ArrayOutputSession& session, std::function<void()> invalidateView, QWidget* parent,
                               const CLanguageTable* table)
    : KeyedDialog(184, "ArrayParamTitle", parent, table), session_(session),
      invalidateView_(std::move(invalidateView))
{
    // The default question opens the material dialog with the sizes passed in and writes them back
    // only when it is accepted; SetMaterialAsk can replace it.
    askMaterial_ = [this](double& width, double& height) {
        CMaterialSizeDlg dialog(this, &Table());
        dialog.materialWidth = width;
        dialog.materialHeight = height;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        width = dialog.materialWidth;
        height = dialog.materialHeight;
        return true;
    };
    auto* grid = new QGridLayout(this);
    // Builds one axis as a row of the grid: size, count, offset and total. Both axes share it, so
    // they cannot drift apart in layout.
    const auto line = [&](int row, const char* size, int sizeId, int countId, int offsetId, const char* total,
                          int totalId) {
        grid->addWidget(MakeLabel(size), row, 0);
        grid->addWidget(MakeEdit(sizeId), row, 1);
        grid->addWidget(MakeLabel("Num"), row, 2);
        grid->addWidget(MakeEdit(countId), row, 3);
        grid->addWidget(MakeLabel("ArrayOffset"), row, 4);
        grid->addWidget(MakeEdit(offsetId), row, 5);
        grid->addWidget(MakeLabel(total), row, 6);
        grid->addWidget(MakeEdit(totalId), row, 7);
        // Size and total are shown but not typed: the size comes from the drawing and the total
        // from ShowTotals.
        Control<QLineEdit>(sizeId)->setEnabled(false);
        Control<QLineEdit>(totalId)->setEnabled(false);
    };
    line(0, "Width", kWidth, kCountX, kOffsetX, "TotalWidth", kTotalWidth);
    line(1, "Height", kHeight, kCountY, kOffsetY, "TotalHeight", kTotalHeight);
    auto* show = new QCheckBox(QStringLiteral("ArrayParamShowBound"), this);
    SetControlId(*show, kShowBound);
    grid->addWidget(show, 2, 0, 1, 4);
    QPushButton* autoConver = MakeButton(kAutoConver, "AutoConver");
    QPushButton* ok = MakeButton(1, "Ok");
    grid->addWidget(autoConver, 2, 5);
    grid->addWidget(ok, 2, 7);
    connect(ok, &QPushButton::clicked, this, &CArrayParamDlg::accept);
    connect(autoConver, &QPushButton::clicked, this, &CArrayParamDlg::AutoConvert);
    // QCheckBox does not emit clicked for setChecked, so filling the box in OnInitDialog schedules
    // no move.
    connect(show, &QCheckBox::clicked, this, [this](bool checked) {
        showBound = checked ? 1 : 0;
        ScheduleMove();
    });
    SetDefaultButton(1);
    moveTimer_.setSingleShot(true);
    moveTimer_.setInterval(kMoveDelayMs);
    connect(&moveTimer_, &QTimer::timeout, this, &CArrayParamDlg::FlushMove);
}

void CArrayParamDlg::OnInitDialog()
{
    // Brought into range before the edits are filled, so that the members and the texts agree from
    // the start.
    countX = ClampToInt(countX, 1, kMaxArrayCount);
    countY = ClampToInt(countY, 1, kMaxArrayCount);
    offsetX = ClampNum(offsetX, -kMaxArrayOffset, kMaxArrayOffset);
    offsetY = ClampNum(offsetY, -kMaxArrayOffset, kMaxArrayOffset);
    SetNumber(kWidth, drawingWidth, 2);
    SetNumber(kHeight, drawingHeight, 2);
    SetNumber(kCountX, countX, 0);
    SetNumber(kCountY, countY, 0);
    SetNumber(kOffsetX, offsetX, 2);
    SetNumber(kOffsetY, offsetY, 2);
    Control<QCheckBox>(kShowBound)->setChecked(showBound != 0);
    ShowTotals();
    // Connected after the fill: opening moves nothing.
    for (int id : {kCountX, kCountY})
        connect(Control<QLineEdit>(id), &QLineEdit::textChanged, this, [this, id] { CountChanged(id); });
    for (int id : {kOffsetX, kOffsetY})
        connect(Control<QLineEdit>(id), &QLineEdit::textChanged, this, [this, id] { OffsetChanged(id); });
}

// A count below 1 (0 included) is used as 1; the edit keeps what was typed.
// Text that does not parse yet is skipped.
void CArrayParamDlg::CountChanged(int id)
{
    const std::optional<double> typed = Typed(*Control<QLineEdit>(id));
    // The last good count stays in force while the text is unfinished or holds a fraction such as
    // 2.5.
    if (!typed || std::trunc(*typed) != *typed)
        return;
    (id == kCountX ? countX : countY) = ClampToInt(*typed, 1, kMaxArrayCount);
    ShowTotals();
    ScheduleMove();
}

void CArrayParamDlg::OffsetChanged(int id)
{
    const std::optional<double> typed = Typed(*Control<QLineEdit>(id));
    if (!typed)
        return;
    (id == kOffsetX ? offsetX : offsetY) = ClampNum(*typed, -kMaxArrayOffset, kMaxArrayOffset);
    ShowTotals();
    ScheduleMove();
}

void CArrayParamDlg::ShowTotals()
{
    // Uses the members, not the texts: with 0 typed as the count, the total is that of one copy.
    SetNumber(kTotalWidth, ArrayTotalSize(countX, offsetX, drawingWidth), 2);
    SetNumber(kTotalHeight, ArrayTotalSize(countY, offsetY, drawingHeight), 2);
}

// Starting a running QTimer begins its interval again, so a burst of edits ends in one move.
void CArrayParamDlg::ScheduleMove() { moveTimer_.start(); }

void CArrayParamDlg::FlushMove()
{
    // A direct call, as from done, may come before the timeout; without the stop the same values
    // would be applied again later.
    moveTimer_.stop();
    session_.Apply({countX, countY, offsetX, offsetY, showBound});
    if (invalidateView_)
        invalidateView_();
}

void CArrayParamDlg::AutoConvert()
{
    // The question works on copies, so a cancelled one leaves the stored material size as it was.
    double width = materialWidth, height = materialHeight;
    if (!askMaterial_ || !askMaterial_(width, height))
        return;
    materialWidth = width;
    materialHeight = height;
    // Read from the edits again, because OffsetChanged skips text it cannot parse and the members
    // may then hold an older offset. The new material size is kept even if an offset is refused
    // here.
    const auto x = ReadNumber(kOffsetX, "ArrayOffset", -kMaxArrayOffset, kMaxArrayOffset);
    if (!x)
        return;
    const auto y = ReadNumber(kOffsetY, "ArrayOffset", -kMaxArrayOffset, kMaxArrayOffset);
    if (!y)
        return;
    offsetX = *x;
    offsetY = *y;
    // The counts' text changes run the change handlers.
    if (const std::optional<int> n = FitArrayCount(materialWidth, drawingWidth, offsetX)) {
        // Stored and shown first, since QLineEdit signals only a text that differs: a count
        // already on display would not reach CountChanged. An axis without a fitting count keeps
        // the one it has.
        countX = *n;
        ShowTotals();
        SetNumber(kCountX, countX, 0);
    }
    if (const std::optional<int> n = FitArrayCount(materialHeight, drawingHeight, offsetY)) {
        countY = *n;
        ShowTotals();
        SetNumber(kCountY, countY, 0);
    }
}

void CArrayParamDlg::done(int result)
{
    // Must run before the base class ends the dialog, or a change made within the last 200 ms
    // would be lost.
    if (moveTimer_.isActive())
        FlushMove();
    KeyedDialog::done(result);
}

} // namespace qm::ui
