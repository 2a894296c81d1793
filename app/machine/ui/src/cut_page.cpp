// The cut page with its circle-speed list.
#include "machine_ui/machine_pages.h"
#include "field_names.h"

#include "option_dialogs/circle_speed_dlg.h"
#include "row_list.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>

namespace machine {
namespace {
using R = CutConfig;
// kOriginal and kOptimize have no entry in kFields, so AfterShow and AfterRead carry that radio
// pair to and from IfOptimizePath by hand.
constexpr int kOriginal = 1013, kOptimize = 1014, kInnerToOuter = 1082, kGapOptimize = 1063, kDownToUp = 1064;
constexpr int kLineHeight = 1066, kAutoStart = 1067, kAdd = 1083, kDelete = 1084, kModify = 1085;

// Each id here must also be given to a control in the constructor. The array size must match the
// number of entries: a larger size would leave empty bindings at the end.
const std::array<FieldBinding<R>, 11> kFields = {{
    {1078, FieldKind::Integer, "CutPWMFreq", 0, AtLeast(10), AtLeast(10), QM_FIELD(LaserFreq)},
    {1079, kReal, "CurveDisperse", 4, Between(0.0001, 10), Between(0.0001, 10), QM_FIELD(CurveDisperse)},
    {1080, kReal, "CloseGasTime", 4, AtLeast(0), AtLeast(0), QM_FIELD(CloseBlowTime)},
    {1081, kReal, "CornerAcc", 4, Between(0.1, 100000), Between(0.1, 100000), QM_FIELD(CornerAcc)},
    {1026, kReal, "XYGap", 4, Between(0, 10), Between(0, 10), QM_FIELD(GapX)},
    {1027, kReal, "XYGap", 4, Between(0, 10), Between(0, 10), QM_FIELD(GapY)},
    {kLineHeight, kReal, "DownToUp", 3, AtLeast(0.1), AtLeast(0.1), QM_FIELD(LineHeight)},
    {kInnerToOuter, kCheck, "InnerToOuter", 0, kNoLimits, kNoLimits, QM_FIELD(IfInnerToOuter)},
    {kGapOptimize, kCheck, "GapOptimize", 0, kNoLimits, kNoLimits, QM_FIELD(IfGapOptimize)},
    {kDownToUp, kCheck, "DownToUp", 0, kNoLimits, kNoLimits, QM_FIELD(IfDownToUp)},
    {kAutoStart, kCheck, "AutoStart", 0, kNoLimits, kNoLimits, QM_FIELD(IfAutoStart)},
}};

// The next circle row after the last two (Add): it starts where the last
// ends and grows by the last step, or by 0.5 and 5 when that does not grow.
CircleSpeedRow NextCircleRow(const QTableWidget& list)
{
    const int n = list.rowCount();
    // An empty list gives no step to continue, so the first row runs from 0 to 0.5 at speed 10.
    if (n == 0)
        return {0.0, 0.5, 10.0};
    const std::vector<double> last = RowValues(list, n - 1);
    // With a single row, zeros stand in for the one before it, so the step equals that row's own
    // end and speed: 0 to 0.5 at 10 is followed by 0.5 to 1 at 20.
    const std::vector<double> before = n >= 2 ? RowValues(list, n - 2) : std::vector<double>(3, 0.0);
    const double e1 = last[1], s1 = last[2], e0 = before[1], s0 = before[2];
    CircleSpeedRow row;
    row.StartR = e1;
    // Ends of 0.5 and then 1.5 give a step of 1, so the new row runs from 1.5 to 2.5.
    row.EndR = e1 + (e1 - e0);
    // Ends of 3 and then 2 would give 1, which lies before the start, so the row ends at 2.5
    // instead.
    if (!(row.EndR > e1))
        row.EndR = e1 + 0.5;
    row.Speed = s1 + (s1 - s0);
    // Unlike the radius, an equal speed is kept: 10 and 10 give 10 again. Only a falling one is
    // replaced, so 20 and then 15 give 20, not 10.
    if (!(row.Speed >= s1))
        row.Speed = s1 + 5.0;
    return row;
}

} // namespace

// Builds the controls first and connects them afterwards, because the connections look the
// controls up by id. The list stays empty until AfterShow fills it from part_.
CMachOptCutPage::CMachOptCutPage(const PageServices& services, QWidget* parent)
    : BoundPage(kTemplate, services, parent)
{
    auto* grid = new QGridLayout(this);
    AddEdit(*grid, 0, "CutPWMFreq", 1078);
    AddEdit(*grid, 0, "CurveDisperse", 1079, 2);
    AddEdit(*grid, 1, "CloseGasTime", 1080);
    AddEdit(*grid, 1, "CornerAcc", 1081, 2);
    AddEdit(*grid, 2, "XYGap", 1026);
    grid->addWidget(MakeEdit(1027), 2, 2);
    auto* order = new QHBoxLayout;
    order->addWidget(MakeRadio(kOriginal, "Original"));
    order->addWidget(MakeRadio(kOptimize, "Optimize"));
    order->addWidget(MakeCheck(kInnerToOuter, "InnerToOuter"));
    order->addWidget(MakeCheck(kGapOptimize, "GapOptimize"));
    grid->addLayout(order, 3, 0, 1, 4);
    auto* rows = new QHBoxLayout;
    rows->addWidget(MakeCheck(kDownToUp, "DownToUp"));
    rows->addWidget(MakeEdit(kLineHeight));
    rows->addWidget(MakeCheck(kAutoStart, "AutoStart"));
    grid->addLayout(rows, 4, 0, 1, 4);
    auto* circle = new QGroupBox(QStringLiteral("CircleSpeed"), this);
    auto* circleGrid = new QGridLayout(circle);
    // The column order start, end, speed is relied on by position in NextCircleRow, AfterShow,
    // AfterRead and OnModify.
    list_ = MakeRowList(*this, kList, {DialogText("CircelStartR"), DialogText("CircelEndR"), DialogText("CircelSpeed")},
                        110, false);
    circleGrid->addWidget(list_, 0, 0, 4, 1);
    circleGrid->addWidget(MakeButton(kAdd, "Add"), 0, 1);
    circleGrid->addWidget(MakeButton(kDelete, "Delete"), 1, 1);
    circleGrid->addWidget(MakeButton(kModify, "Modify"), 2, 1);
    grid->addWidget(circle, 5, 0, 1, 4);
    connect(Control<QPushButton>(kAdd), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(Control<QPushButton>(kDelete), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(Control<QPushButton>(kModify), &QPushButton::clicked, this, [this] { OnModify(); });
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { OnModify(); });
    // These are the controls whose state decides what ApplyEnabling does. The clicked signal comes
    // from the user and not from setChecked, so filling the page in AfterShow does not run
    // OnFlagClicked. The id is captured by value because the loop variable changes.
    for (int id : {kOriginal, kOptimize, kGapOptimize, kDownToUp})
        connect(Control<QAbstractButton>(id), &QAbstractButton::clicked, this, [this, id] { OnFlagClicked(id); });
}

std::span<const FieldBinding<CutConfig>> CMachOptCutPage::Fields() const { return kFields; }

// Moves to the controls what kFields does not cover, the radio pair and the circle rows, and then
// sets the enabling from the flags in part_.
void CMachOptCutPage::AfterShow()
{
    Control<QRadioButton>(part_.IfOptimizePath != 0 ? kOptimize : kOriginal)->setChecked(true);
    // The clamp keeps the loop inside CircleSpeedRows, and the result is written back so that
    // part_ agrees with the list: a count of -3 becomes 0.
    const int count = std::clamp<int>(part_.CLSCount, 0, static_cast<int>(kCircleSpeedRowCount));
    part_.CLSCount = count;
    // Dropping the old rows first makes a repeated call rebuild the list instead of adding to it.
    list_->setRowCount(0);
    for (int i = 0; i < count; ++i) {
        const CircleSpeedRow& r = part_.CircleSpeedRows[static_cast<std::size_t>(i)];
        list_->insertRow(i);
        SetRowValues(*list_, i, {r.StartR, r.EndR, r.Speed});
    }
    ApplyEnabling();
}

// The reverse of AfterShow. Entries of CircleSpeedRows past the new count keep their old values,
// so CLSCount alone tells which rows are in use.
void CMachOptCutPage::AfterRead()
{
    part_.IfOptimizePath = Control<QRadioButton>(kOriginal)->isChecked() ? 0 : 1;
    const int count = std::min(list_->rowCount(), static_cast<int>(kCircleSpeedRowCount));
    part_.CLSCount = count;
    for (int i = 0; i < count; ++i) {
        const std::vector<double> v = RowValues(*list_, i);
        part_.CircleSpeedRows[static_cast<std::size_t>(i)] = {v[0], v[1], v[2]};
    }
}

// The flags the enabling depends on; the numbers wait for Save.
void CMachOptCutPage::ReadFlags()
{
    part_.IfOptimizePath = Control<QRadioButton>(kOriginal)->isChecked() ? 0 : 1;
    part_.IfGapOptimize = Control<QCheckBox>(kGapOptimize)->isChecked() ? 1 : 0;
    part_.IfDownToUp = Control<QCheckBox>(kDownToUp)->isChecked() ? 1 : 0;
    part_.IfAutoStart = Control<QCheckBox>(kAutoStart)->isChecked() ? 1 : 0;
    part_.IfInnerToOuter = Control<QCheckBox>(kInnerToOuter)->isChecked() ? 1 : 0;
}

// ApplyEnabling looks at part_ and not at the controls, so the flags have to be read before it
// runs.
void CMachOptCutPage::OnFlagClicked(int id)
{
    ReadFlags();
    // Turning gap optimizing on also ticks kAutoStart, which ApplyEnabling then locks. Turning it
    // off unlocks the box but leaves it ticked.
    if (id == kGapOptimize && part_.IfGapOptimize != 0)
        Control<QCheckBox>(kAutoStart)->setChecked(true);
    ApplyEnabling();
}

// Enables everything and then takes away by rule, so the result depends only on the flags and not
// on the previous state. kLineHeight stays enabled only when IfOptimizePath and IfDownToUp are
// both set; with kOriginal chosen it is off even if kDownToUp is ticked.
void CMachOptCutPage::ApplyEnabling()
{
    for (int id : {kOriginal, kOptimize, kInnerToOuter, kGapOptimize, kDownToUp, kAutoStart, kLineHeight})
        Control<QWidget>(id)->setEnabled(true);
    if (part_.IfOptimizePath == 0)
        for (int id : {kInnerToOuter, kDownToUp, kLineHeight})
            Control<QWidget>(id)->setEnabled(false);
    if (part_.IfGapOptimize != 0)
        Control<QWidget>(kAutoStart)->setEnabled(false);
    if (part_.IfDownToUp == 0)
        Control<QWidget>(kLineHeight)->setEnabled(false);
}

// Changes only the list; part_ takes the rows over in AfterRead. A full list ignores the click, so
// an added row is never cut off by the limit there.
void CMachOptCutPage::OnAdd()
{
    const int n = list_->rowCount();
    if (n >= static_cast<int>(kCircleSpeedRowCount))
        return;
    const CircleSpeedRow row = NextCircleRow(*list_);
    list_->insertRow(n);
    SetRowValues(*list_, n, {row.StartR, row.EndR, row.Speed});
}

void CMachOptCutPage::OnDelete()
{
    // The radii of the remaining rows are not adjusted here, so deleting a middle row can leave a
    // gap between its neighbours.
    RemoveFirstSelectedRow(*list_);
}

void CMachOptCutPage::OnModify()
{
    const int row = FirstSelectedRow(*list_);
    // A negative index means that no row is selected.
    if (row < 0)
        return;
    const std::vector<double> v = RowValues(*list_, row);
    qm::ui::CCircleSpeedDlg dialog(this, services_.table);
    dialog.Values = {v[0], v[1], v[2]};
    if (RunModal(services_.runModal, dialog) != QDialog::Accepted)
        return;
    // Reached only when the dialog was accepted; otherwise the row keeps its values.
    SetRowValues(*list_, row, {dialog.Values.MinRadius, dialog.Values.MaxRadius, dialog.Values.Speed});
}

} // namespace machine
