/*
 * Shows the current X and Y sizes for reference and takes new ones. The button on each line works
 * out that line's new size from the other one in the current proportion, changing only the field's
 * text. The results reach newX and newY in accept, once both fields have been read.
 */
#include "editing_dialogs/size_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace qm::ui {
namespace {

// The two button ids name the axis they read from, so kFromY sits on the X line.
constexpr int kCurX = 1007, kCurY = 1008, kNewX = 1009, kNewY = 1010, kFromY = 1011, kFromX = 1012;
constexpr double kAny = std::numeric_limits<double>::max();

} // namespace

CSizeDlg::CSizeDlg(QWidget* parent, const CLanguageTable* table) : KeyedDialog(160, "SizeTitle", parent, table)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("CurXSize"), 0, 0);
    grid->addWidget(MakeEdit(kCurX), 0, 1);
    grid->addWidget(MakeLabel("ChangeXSize"), 0, 2);
    grid->addWidget(MakeEdit(kNewX), 0, 3);
    grid->addWidget(MakeButton(kFromY, "..."), 0, 4);
    grid->addWidget(MakeLabel("CurYSize"), 1, 0);
    grid->addWidget(MakeEdit(kCurY), 1, 1);
    grid->addWidget(MakeLabel("ChangeYSize"), 1, 2);
    grid->addWidget(MakeEdit(kNewY), 1, 3);
    grid->addWidget(MakeButton(kFromX, "..."), 1, 4);
    // The current sizes are only for display; accept does not read them back.
    Control<QLineEdit>(kCurX)->setEnabled(false);
    Control<QLineEdit>(kCurY)->setEnabled(false);
    AddOkCancel(*grid, 2, 3);
    connect(Control<QPushButton>(kFromY), &QPushButton::clicked, this, [this] { Proportional(true); });
    connect(Control<QPushButton>(kFromX), &QPushButton::clicked, this, [this] { Proportional(false); });
}

void CSizeDlg::OnInitDialog()
{
    SetNumber(kCurX, currentX, 3);
    SetNumber(kCurY, currentY, 3);
    SetNumber(kNewX, newX, 3);
    SetNumber(kNewY, newY, 3);
}

// The X line's button sets the new X from the new Y, the Y line's the other
// way; nothing when the other axis's current size is 0.
void CSizeDlg::Proportional(bool xLine)
{
    const double otherCurrent = xLine ? currentY : currentX;
    if (otherCurrent == 0.0)
        return;
    const auto other = ReadNumber(xLine ? kNewY : kNewX, xLine ? "ChangeYSize" : "ChangeXSize", -kAny, kAny);
    if (!other)
        return;
    // With a current size of 200 by 100 and a new Y of -50, X becomes 50 / 100 * 200 = 100.
    const double value = std::fabs(*other) / otherCurrent * (xLine ? currentX : currentY);
    // A huge typed number can overflow to infinity; the target field then keeps its text.
    if (std::isfinite(value))
        SetNumber(xLine ? kNewX : kNewY, value, 3);
}

void CSizeDlg::accept()
{
    // Both fields are read before either member is written, so a bad Y leaves newX unchanged too.
    const auto x = ReadNumber(kNewX, "ChangeXSize", -kAny, kAny);
    if (!x)
        return;
    const auto y = ReadNumber(kNewY, "ChangeYSize", -kAny, kAny);
    if (!y)
        return;
    newX = std::fabs(*x);
    newY = std::fabs(*y);
    KeyedDialog::accept();
}

} // namespace qm::ui
