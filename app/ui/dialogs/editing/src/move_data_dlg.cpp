/*
 * Lets the user pick an anchor of the target's box, shows its position and moves the target until
 * that anchor lies on the typed one. The take button refreshes the fields from the box, while
 * Apply reads them; both first adopt the checked radio as anchorIndex, which the caller can read
 * afterwards.
 */
#include "editing_dialogs/move_data_dlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qm::ui {
namespace {

constexpr int kX = 1022, kY = 1025, kTake = 1000, kApply = 1001;
constexpr double kMaxPosition = 100000.0;

} // namespace

CMoveDataDlg::CMoveDataDlg(MoveTarget& target, QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(203, "MoveDataTitle", parent, table), target_(target), anchors_(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    auto* radios = new QGridLayout;
    for (int index = 0; index < kAnchorCount; ++index) {
        auto* radio = new QRadioButton(QString::fromUtf8(AnchorKey(index)), this);
        const int id = AnchorRadioId(index);
        SetControlId(*radio, id);
        anchors_->addButton(radio, index);
        // The ids 1150 to 1158 run row by row, unlike the indexes: 1155 gives row 1, column 2, the
        // middle of the right side.
        radios->addWidget(radio, (id - 1150) / 3, (id - 1150) % 3);
    }
    layout->addLayout(radios, 0, 0, 1, 3);
    auto* group = new QGroupBox(QStringLiteral("RelativeDataPos"), this);
    auto* position = new QGridLayout(group);
    position->addWidget(MakeLabel("XYPos"), 0, 0);
    position->addWidget(MakeEdit(kX), 0, 1);
    position->addWidget(MakeEdit(kY), 0, 2);
    QPushButton* take = MakeButton(kTake, "...");
    position->addWidget(take, 0, 3);
    layout->addWidget(group, 1, 0, 1, 3);
    QPushButton* apply = MakeButton(kApply, "Apply");
    layout->addWidget(apply, 2, 2);
    connect(take, &QPushButton::clicked, this, &CMoveDataDlg::TakeCheckedAnchor);
    connect(apply, &QPushButton::clicked, this, &CMoveDataDlg::Apply);
}

void CMoveDataDlg::OnInitDialog()
{
    // The button lookup below returns null for an unknown index, so a bad value from the caller is
    // replaced first.
    if (anchorIndex < 0 || anchorIndex >= kAnchorCount)
        anchorIndex = kAnchorCentre;
    anchors_->button(anchorIndex)->setChecked(true);
    ShowAnchor();
}

void CMoveDataDlg::ShowAnchor()
{
    const PointF p = AnchorPoint(target_.Bounds(), anchorIndex);
    SetNumber(kX, p.x, 3);
    SetNumber(kY, -p.y, 3);
}

void CMoveDataDlg::TakeCheckedAnchor()
{
    if (anchors_->checkedId() >= 0)
        anchorIndex = anchors_->checkedId();
    ShowAnchor();
}

void CMoveDataDlg::Apply()
{
    // Both fields are read before anything changes, so a refused number leaves the anchor and the
    // target alone.
    const auto x = ReadNumber(kX, "XYPos", -kMaxPosition, kMaxPosition);
    if (!x)
        return;
    const auto y = ReadNumber(kY, "XYPos", -kMaxPosition, kMaxPosition);
    if (!y)
        return;
    if (anchors_->checkedId() >= 0)
        anchorIndex = anchors_->checkedId();
    if (target_.Empty())
        return;
    // The box is measured afresh on each click, so a second Apply with the same numbers moves by
    // about nothing.
    const PointF a = AnchorPoint(target_.Bounds(), anchorIndex);
    // With the anchor at drawing (10, -20) and 15 and 30 typed, the move is 5 and -30 + 20 = -10,
    // which puts the anchor at (15, -30).
    target_.MoveBy(static_cast<float>(*x - a.x), static_cast<float>(-*y - a.y));
}

} // namespace qm::ui
