/*
 * Turns lists of fields into parameter pages for the layer work modes and into two small dialogs.
 * A page's constructor hands Build a list whose entries refer to members of its own Block, so
 * Block can be assigned later and ShowValues still shows the new data. ReadValues goes the other
 * way, from the controls back into Block. The dialogs do the same through OnInitDialog and accept,
 * one on a Block of its own and the other straight on g_SoftConfig.
 */
#include "machine_ui/work_param_pages.h"

#include "settings/settings_globals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace machine {
namespace {

const Limits kPower = Between(0, 100);
// Also limits the circle radius, the circle distance and LaserTime, so a change here reaches
// further than the speed fields.
const Limits kSpeed = AtLeast(0);
// Zero lies outside this range, as a step length must be positive.
const Limits kStep = AtLeast(0.0001);

// A button carries two numbers: id names the control within the dialog, while value is what the
// group returns from checkedId() and what ends up in the data.
QRadioButton* AddRadio(qm::ui::KeyedDialog& dialog, QButtonGroup& group, int id, const char* key, int value)
{
    auto* radio = new QRadioButton(QString::fromUtf8(key), &dialog);
    qm::ui::SetControlId(*radio, id);
    group.addButton(radio, value);
    return radio;
}

} // namespace

ParamPage::ParamPage(int resourceId, QWidget* parent) : KeyedDialog(resourceId, "", parent)
{
    // A QDialog is a window of its own even when it has a parent. Plain widget flags make the page
    // a child that can sit inside its parent.
    setWindowFlags(Qt::Widget);
    grid_ = new QGridLayout(this);
}

void ParamPage::Build(std::vector<Field> fields, std::vector<int> secondHead)
{
    fields_ = std::move(fields);
    AddFields(*this, *grid_, fields_);
    // Read once while building, so a page that already exists does not follow a later change of
    // HeaderDistance.
    const bool twoHeads = g_SysConfig.WorkBench.HeaderDistance != 0;
    // Fields of the second head are greyed out but stay in fields_. An id that has no line edit is
    // skipped.
    for (int id : secondHead)
        if (auto* edit = Control<QLineEdit>(id))
            edit->setEnabled(twoHeads);
}

void ParamPage::ShowValues() { ShowFields(*this, fields_); }

bool ParamPage::ReadValues() { return ReadFields(*this, fields_); }

// QDialog would handle Enter and Escape here, and Escape would close just the embedded page.
// Ignoring the event passes it on to the parent widget.
void ParamPage::keyPressEvent(QKeyEvent* event) { event->ignore(); }

CCutParamPage::CCutParamPage(QWidget* parent, ModalRunner runner)
    : ParamPage(kResourceId, parent), runner_(std::move(runner))
{
    LayerCutParam& b = Block;
    // Control ids are unique only within a page: 1030 is the cut speed here but the OppoEngrave
    // box on the engrave page. The second list names CutPower2 and CornerPower2.
    Build({Number(1030, "CutSpeed", b.CutSpeed, 2, kSpeed), Number(1031, "CutPower1", b.CutPower1, 2, kPower),
           Number(1032, "CornerPower1", b.CornerPower1, 2, kPower), Number(1033, "CutPower2", b.CutPower2, 2, kPower),
           Number(1034, "CornerPower2", b.CornerPower2, 2, kPower),
           Number(1021, "CutOverlap", b.CutOverlap, 4, Between(0, 10))},
          {1033, 1034});
    blow_ = new QButtonGroup(this);
    // Taken after Build, so the radio buttons start below the fields. It is kept in a constant
    // because rowCount() grows with the first button added.
    const int row = grid_->rowCount();
    grid_->addWidget(AddRadio(*this, *blow_, kNotBlow, "NotBlow", 0), row, 0);
    grid_->addWidget(AddRadio(*this, *blow_, kBlowLight, "BlowLight", 1), row, 1);
    grid_->addWidget(AddRadio(*this, *blow_, kAlwaysBlow, "AlwaysBlow", 2), row + 1, 0);
    QPushButton* delays = MakeButton(kDelays, "...");
    grid_->addWidget(delays, row + 1, 1);
    connect(delays, &QPushButton::clicked, this, [this] { EditDelays(); });
}

void CCutParamPage::ShowValues()
{
    ParamPage::ShowValues();
    // Values other than 0 and 1 count as 2, so button(mode) finds a button for whatever is stored.
    // A BlowMode of 7 checks AlwaysBlow, and the next successful ReadValues stores 2.
    const int mode = Block.BlowMode == 0 || Block.BlowMode == 1 ? Block.BlowMode : 2;
    blow_->button(mode)->setChecked(true);
}

bool CCutParamPage::ReadValues()
{
    // When a field is refused, BlowMode keeps its old value.
    if (!ParamPage::ReadValues())
        return false;
    // checkedId() is -1 when no button is checked; that case is stored as 2 as well.
    const int checked = blow_->checkedId();
    Block.BlowMode = static_cast<std::uint8_t>(checked == 0 || checked == 1 ? checked : 2);
    return true;
}

void CCutParamPage::EditDelays()
{
    // The dialog edits a copy, so Cancel leaves Block alone. On OK only the four delays come back.
    // Text typed into this page but not yet read stays in its controls.
    CAdvanceCutParamDlg dialog(this);
    dialog.Block = Block;
    if (RunModal(runner_, dialog) == QDialog::Accepted) {
        Block.DelayBeforeOpen = dialog.Block.DelayBeforeOpen;
        Block.DelayAfterOpen = dialog.Block.DelayAfterOpen;
        Block.DelayBeforeClose = dialog.Block.DelayBeforeClose;
        Block.DelayAfterClose = dialog.Block.DelayAfterClose;
    }
}

CEngraveParamPage::CEngraveParamPage(QWidget* parent) : ParamPage(kResourceId, parent)
{
    LayerEngraveParam& b = Block;
    Build({Number(1024, "EngraveSpeed", b.EngraveSpeed, 2, kSpeed),
           Number(1025, "EngravePower1", b.EngravePower1, 2, kPower),
           Number(1026, "EngravePower2", b.EngravePower2, 2, kPower),
           Number(1027, "EngraveStepLen", b.EngraveStepLen, 4, kStep), Check(1028, "DoubleDir", b.DoubleDir),
           Check(1029, "Blow", b.Blow), Check(kCircAdd, "CircAdd", b.CircAdd),
           Check(1030, "OppoEngrave", b.OppoEngrave), Number(1032, "CirRadius", b.CirRadius, 4, kSpeed),
           Number(1033, "CircularDistance", b.CircularDistance, 4, kSpeed)},
          {1026});
    // clicked is emitted for user clicks but not for setChecked(), which is why ShowValues has to
    // call EnableCircle itself.
    connect(Control<QCheckBox>(kCircAdd), &QCheckBox::clicked, this, [this] { EnableCircle(); });
}

void CEngraveParamPage::ShowValues()
{
    ParamPage::ShowValues();
    EnableCircle();
}

void CEngraveParamPage::EnableCircle()
{
    // The three controls are OppoEngrave, CirRadius and CircularDistance. They are only disabled,
    // and their contents stay for when the box is checked again.
    const bool on = Control<QCheckBox>(kCircAdd)->isChecked();
    Control<QCheckBox>(1030)->setEnabled(on);
    Control<QLineEdit>(1032)->setEnabled(on);
    Control<QLineEdit>(1033)->setEnabled(on);
}

CGradeEngraveParamPage::CGradeEngraveParamPage(QWidget* parent) : ParamPage(kResourceId, parent)
{
    LayerGradeParam& b = Block;
    Build({Number(1017, "GradeSpeed", b.GradeSpeed, 2, kSpeed), Number(1038, "GradePower1", b.GradePower1, 2, kPower),
           Number(1023, "GradeMinPower1", b.GradeMinPower1, 2, kPower),
           Number(1039, "GradePower2", b.GradePower2, 2, kPower),
           Number(1024, "GradeMinPower2", b.GradeMinPower2, 2, kPower),
           Number(1025, "GradeLength", b.GradeLength, 4, kStep),
           Number(1040, "GradeStepLength", b.GradeStepLength, 4, kStep), Check(1021, "DoubleDir", b.DoubleDir),
           Check(1022, "Blow", b.Blow)},
          {1039, 1024});
}

CHoleParamPage::CHoleParamPage(QWidget* parent) : ParamPage(kResourceId, parent)
{
    LayerHoleParam& b = Block;
    Build({Number(1097, "HolePower1", b.HolePower1, 2, AtLeast(0)), Number(1020, "HolePower2", b.HolePower2, 2, kPower),
           Number(1019, "Interval", b.Interval, 4, Between(0.0001, 100)),
           Number(1022, "LaserTime", b.LaserTime, 2, kSpeed), Check(1041, "HoleCenter", b.HoleCenter),
           Check(1042, "Blow", b.Blow)},
          {1020});
}

CAdvanceCutParamDlg::CAdvanceCutParamDlg(QWidget* parent) : KeyedDialog(kResourceId, "AdvanceCutParamTitle", parent)
{
    LayerCutParam& b = Block;
    // The delay after opening and the one before closing may be negative, down to -1000; the outer
    // two start at 0.
    fields_ = {Number(1162, "DelayBeforeOpen", b.DelayBeforeOpen, 2, Between(0, 10000)),
               Number(1019, "DelayAfterOpen", b.DelayAfterOpen, 2, Between(-1000, 10000)),
               Number(1163, "DelayBeforeClose", b.DelayBeforeClose, 2, Between(-1000, 10000)),
               Number(1164, "DelayAfterClose", b.DelayAfterClose, 2, Between(0, 10000))};
    auto* grid = new QGridLayout(this);
    AddFields(*this, *grid, fields_);
    AddOkCancel(*grid, grid->rowCount(), 0);
}

void CAdvanceCutParamDlg::OnInitDialog() { ShowFields(*this, fields_); }

void CAdvanceCutParamDlg::accept()
{
    // Refused input leaves the dialog open for correction.
    if (ReadFields(*this, fields_))
        KeyedDialog::accept();
}

CAdvanceOutDlg::CAdvanceOutDlg(QWidget* parent) : KeyedDialog(kResourceId, "AdvanceOutTilte", parent)
{
    const Limits feedLen = Between(0, 10000);
    const Limits feedSpeed = Between(0.1, 10000);
    const Limits feedDelay = Between(0, 10000);
    // These fields refer to the global settings themselves, so a successful OK changes
    // g_SoftConfig with no copying step in the caller.
    fields_ = {Number(1017, "FeedLenght", g_SoftConfig.FeedLen, 2, feedLen, feedLen),
               Number(1018, "FeedSpeed", g_SoftConfig.FeedSpeed, 2, feedSpeed, feedSpeed),
               Whole(1019, "FeedDelay", g_SoftConfig.FeedDelay, feedDelay, feedDelay)};
    auto* grid = new QGridLayout(this);
    auto* group = MakeLabel("FeedSettings");
    grid->addWidget(group, 0, 0, 1, 2);
    // Starts at row 1 because the group label takes row 0.
    AddFields(*this, *grid, fields_, 1);
    AddOkCancel(*grid, grid->rowCount(), 0);
}

void CAdvanceOutDlg::OnInitDialog() { ShowFields(*this, fields_); }

void CAdvanceOutDlg::accept()
{
    if (ReadFields(*this, fields_))
        KeyedDialog::accept();
}

} // namespace machine
