// The work-table and advance-axis pages with their pulse-unit calibration.
#include "machine_ui/machine_pages.h"
#include "field_names.h"

#include "dialog_numbers/dialog_numbers.h"
#include "machine_ui/pulse_unit_cal_dlg.h"
#include "profile/number_text.h"
#include "settings/settings_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <span>

namespace machine {
namespace {

namespace bench {
using R = WorkBenchConfig;
constexpr qm::ui::Limits kSpeed = Between(0.1, 10000);
constexpr qm::ui::Limits kAcc = Between(0.1, 1000000);
const std::array<FieldBinding<R>, 17> kFields = {{
    {1099, kReal, "PulseUnit", 10, kNoLimits, AtLeast(1e-8), QM_FIELD(PulseUnitX)},
    {1100, kInt, "Range", 0, kNoLimits, AtLeast(10), QM_FIELD(RangeX)},
    {1062, kChoice, "DatumDir", 0, kNoLimits, kNoLimits, QM_FIELD(HomeDirX)},
    {1019, kReal, "PulseUnit", 10, kNoLimits, AtLeast(1e-8), QM_FIELD(PulseUnitY)},
    {1102, kInt, "Range", 0, kNoLimits, AtLeast(10), QM_FIELD(RangeY)},
    {1063, kChoice, "DatumDir", 0, kNoLimits, kNoLimits, QM_FIELD(HomeDirY)},
    {1021, kCheck, "AutoDatum", 0, kNoLimits, kNoLimits, QM_FIELD(IfResetHome)},
    {1022, kReal, "StartSpeed", 1, kSpeed, kSpeed, QM_FIELD(StartSpeed)},
    {1023, kReal, "QuickSpeed", 1, kSpeed, kSpeed, QM_FIELD(SpaceSpeed)},
    {1024, kReal, "WorkAcc", 1, kAcc, kAcc, QM_FIELD(WorkAcc)},
    {1025, kReal, "SpaceAcc", 1, kAcc, kAcc, QM_FIELD(SpaceAcc)},
    {1030, kReal, "DatumSpeed", 1, kSpeed, kSpeed, QM_FIELD(HomeSpeed)},
    {1031, kReal, "ConstSpeed", 1, kSpeed, kSpeed, QM_FIELD(ConstantSpeed)},
    {1032, kReal, "TestFSpeed", 1, kSpeed, kSpeed, QM_FIELD(MoveFasterSpeed)},
    {1033, kReal, "TestSSpeed", 1, kSpeed, kSpeed, QM_FIELD(MoveSlowerSpeed)},
    {1034, kReal, "LasersSpace", 1, Between(0, 10000), Between(0, 10000), QM_FIELD(HeaderDistance)},
    {1052, kCheck, "StartMultiLaser", 0, kNoLimits, kNoLimits, QM_FIELD(MultiLaserEn)},
}};
} // namespace bench

// The advance axes take their show limits on read too, so that a unit,
// speed or acceleration of 0 never reaches the file or the controller.
namespace advance {
using R = AdvanceAxisConfig;
constexpr qm::ui::Limits kUnit = AtLeast(1e-9);
constexpr qm::ui::Limits kSpeed = AtLeast(0.1);
constexpr qm::ui::Limits kAcc = AtLeast(1);
constexpr qm::ui::Limits kRange = AtLeast(10);
constexpr qm::ui::Limits kFlag = AtLeast(0);
const std::array<FieldBinding<R>, 20> kFields = {{
    {1165, kReal, "PulseUnit", 10, kUnit, kUnit, QM_FIELD(PulseUnitZ)},
    {1166, kInt, "Range", 0, kRange, kRange, QM_FIELD(RangeZ)},
    {1167, kChoice, "DatumDir", 0, kNoLimits, kNoLimits, QM_FIELD(HomeDirZ)},
    {1021, kCheck, "AutoDatum", 0, kFlag, kNoLimits, QM_FIELD(IfResetHomeZ)},
    {1168, kReal, "StartSpeed", 1, kSpeed, kSpeed, QM_FIELD(StartSpeedZ)},
    {1169, kReal, "QuickSpeed", 1, kSpeed, kSpeed, QM_FIELD(SpaceSpeedZ)},
    {1019, kReal, "WorkAcc", 1, kAcc, kAcc, QM_FIELD(AccZ)},
    {1170, kReal, "DatumSpeed", 1, kSpeed, kSpeed, QM_FIELD(HomeSpeedZ)},
    {1022, kReal, "TestFSpeed", 1, kSpeed, kSpeed, QM_FIELD(MoveFasterSpeedZ)},
    {1023, kReal, "TestSSpeed", 1, kSpeed, kSpeed, QM_FIELD(MoveSlowerSpeedZ)},
    {1172, kReal, "PulseUnit", 10, kUnit, kUnit, QM_FIELD(PulseUnitU)},
    {1174, kInt, "Range", 0, kRange, kRange, QM_FIELD(RangeU)},
    {1175, kChoice, "DatumDir", 0, kNoLimits, kNoLimits, QM_FIELD(HomeDirU)},
    {1024, kCheck, "AutoDatum", 0, kFlag, kNoLimits, QM_FIELD(IfResetHomeU)},
    {1176, kReal, "StartSpeed", 1, kSpeed, kSpeed, QM_FIELD(StartSpeedU)},
    {1177, kReal, "QuickSpeed", 1, kSpeed, kSpeed, QM_FIELD(SpaceSpeedU)},
    {1020, kReal, "WorkAcc", 1, kAcc, kAcc, QM_FIELD(AccU)},
    {1178, kReal, "DatumSpeed", 1, kSpeed, kSpeed, QM_FIELD(HomeSpeedU)},
    {1025, kReal, "TestFSpeed", 1, kSpeed, kSpeed, QM_FIELD(MoveFasterSpeedU)},
    {1026, kReal, "TestSSpeed", 1, kSpeed, kSpeed, QM_FIELD(MoveSlowerSpeedU)},
}};
constexpr int kZControls[] = {1165, 1171, 1166, 1167, 1021, 1168, 1169, 1019, 1170, 1022, 1023};
constexpr int kUControls[] = {1172, 1173, 1174, 1175, 1024, 1176, 1177, 1020, 1178, 1025, 1026};
} // namespace advance

// One axis's controls in a group, from its binding table: each edit with its
// label (the first with the calibration button beside it), each direction
// list with its label, each check box.
template <class R>
QGroupBox* AxisGroup(MachOptPage& page, const char* title, std::span<const FieldBinding<R>> fields, int calButton)
{
    auto* group = new QGroupBox(QString::fromUtf8(title), &page);
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const FieldBinding<R>& f : fields) {
        if (f.kind == kReal || f.kind == kInt) {
            page.AddEdit(*grid, row, f.key, f.id);
            if (row == 0)
                grid->addWidget(page.MakeButton(calButton, "..."), row, 2);
        } else if (f.kind == kChoice) {
            grid->addWidget(page.MakeLabel(f.key), row, 0);
            grid->addWidget(page.MakeCombo(f.id), row, 1);
        } else {
            grid->addWidget(page.MakeCheck(f.id, f.key), row, 0, 1, 2);
        }
        ++row;
    }
    return group;
}

double EditValue(const QLineEdit& edit) { return qm::ParseFiniteNumber(edit.text().toUtf8().toStdString()).value_or(0.0); }

// The linear calibration of one axis into its edit and field.
void CalibrateLinear(MachOptPage& page, const ModalRunner& run, const CLanguageTable* table, QLineEdit& edit,
                     double& field, double& distance, std::int32_t& count)
{
    CPulseUnitCalDlg dialog(&page, table);
    dialog.Values.Distance = OfferedDistance(EditValue(edit), distance, count);
    dialog.Values.Pulses = count;
    if (RunModal(run, dialog) != QDialog::Accepted)
        return;
    distance = dialog.Values.Distance;
    count = dialog.Values.Pulses;
    field = LinearPulseUnit(distance, count);
    edit.setText(QString::fromStdString(qm::FormatFixed(field, 10)));
}

} // namespace

CMachOptWorkTablePage::CMachOptWorkTablePage(const PageServices& services, QWidget* parent)
    : BoundPage(kTemplate, services, parent)
{
    auto* grid = new QGridLayout(this);
    const std::span<const FieldBinding<WorkBenchConfig>> all = bench::kFields;
    grid->addWidget(AxisGroup<WorkBenchConfig>(*this, "XAxis", all.subspan(0, 3), 1101), 0, 0);
    grid->addWidget(AxisGroup<WorkBenchConfig>(*this, "YAxis", all.subspan(3, 3), 1103), 0, 1);
    grid->addWidget(MakeCheck(1021, "AutoDatum"), 1, 0);
    auto* speeds = new QFrame(this);
    speeds->setFrameShape(QFrame::StyledPanel);
    auto* speedGrid = new QGridLayout(speeds);
    int i = 0;
    for (const auto& f : all.subspan(7, 9))
        AddEdit(*speedGrid, i / 2, f.key, f.id, (i % 2) * 2), ++i;
    grid->addWidget(speeds, 2, 0, 1, 2);
    grid->addWidget(MakeCheck(1052, "StartMultiLaser"), 3, 0);
    grid->setRowStretch(4, 1);
    connect(Control<QPushButton>(1101), &QPushButton::clicked, this, [this] { CalibrateX(); });
    connect(Control<QPushButton>(1103), &QPushButton::clicked, this, [this] { CalibrateY(); });
}

std::span<const FieldBinding<WorkBenchConfig>> CMachOptWorkTablePage::Fields() const
{
    return bench::kFields;
}

void CMachOptWorkTablePage::BeforeShow()
{
    FillCombo(1062, {"P Dir", "N Dir"}, true);
    FillCombo(1063, {"P Dir", "N Dir"}, true);
}

void CMachOptWorkTablePage::CalibrateX()
{
    SoftConfig& soft = *services_.softConfig;
    CalibrateLinear(*this, services_.runModal, services_.table, *Control<QLineEdit>(1099), part_.PulseUnitX,
                    soft.PluseUnitCalDistance1, soft.PluseUnitCalCount1);
}

void CMachOptWorkTablePage::CalibrateY()
{
    SoftConfig& soft = *services_.softConfig;
    QLineEdit& edit = *Control<QLineEdit>(1019);
    CPulseUnitCalRotateDlg dialog(this, services_.table);
    PulseCalValues& v = dialog.Values;
    v = {soft.PluseUnitCalDistance2, soft.PluseUnitCalCount2, soft.PluseUnitIfRotate, soft.PluseUnitYDiameter,
         soft.PluseUnitCalCountRotate};
    const double unit = EditValue(edit);
    if (v.Rotate != 0)
        v.Diameter = OfferedDiameter(unit, v.Diameter, v.TurnPulses);
    else
        v.Distance = OfferedDistance(unit, v.Distance, v.Pulses);
    if (RunModal(services_.runModal, dialog) != QDialog::Accepted)
        return;
    soft.PluseUnitIfRotate = v.Rotate;
    if (v.Rotate != 0) {
        soft.PluseUnitYDiameter = v.Diameter;
        soft.PluseUnitCalCountRotate = v.TurnPulses;
        part_.PulseUnitY = RotaryPulseUnit(v.Diameter, v.TurnPulses);
    } else {
        soft.PluseUnitCalDistance2 = v.Distance;
        soft.PluseUnitCalCount2 = v.Pulses;
        part_.PulseUnitY = LinearPulseUnit(v.Distance, v.Pulses);
    }
    edit.setText(QString::fromStdString(qm::FormatFixed(part_.PulseUnitY, 10)));
}

CMachOptAdvanceAxisPage::CMachOptAdvanceAxisPage(const PageServices& services, QWidget* parent)
    : BoundPage(kTemplate, services, parent)
{
    auto* grid = new QGridLayout(this);
    const std::span<const FieldBinding<AdvanceAxisConfig>> all = advance::kFields;
    grid->addWidget(AxisGroup<AdvanceAxisConfig>(*this, "FeedTable", all.subspan(0, 10), 1171), 0, 0);
    grid->addWidget(AxisGroup<AdvanceAxisConfig>(*this, "UpDownTable", all.subspan(10, 10), 1173), 0, 1);
    grid->setRowStretch(1, 1);
    connect(Control<QPushButton>(1171), &QPushButton::clicked, this, [this] { CalibrateZ(); });
    connect(Control<QPushButton>(1173), &QPushButton::clicked, this, [this] { CalibrateU(); });
}

std::span<const FieldBinding<AdvanceAxisConfig>> CMachOptAdvanceAxisPage::Fields() const { return advance::kFields; }

void CMachOptAdvanceAxisPage::BeforeShow()
{
    FillCombo(1167, {"P Dir", "N Dir"}, true);
    FillCombo(1175, {"P Dir", "N Dir"}, true);
}

// The axes the controller has, by the model of the global record; groups
// disabled here stay disabled while the dialog is open.
void CMachOptAdvanceAxisPage::AfterShow()
{
    const std::int32_t card = g_SysConfig.CardType;
    const int axes = card == 222 ? 2 : (card == 323 || card == 3231) ? 3 : 4;
    if (axes < 4)
        for (int id : advance::kUControls)
            Control<QWidget>(id)->setEnabled(false);
    if (axes < 3)
        for (int id : advance::kZControls)
            Control<QWidget>(id)->setEnabled(false);
}

void CMachOptAdvanceAxisPage::CalibrateZ()
{
    SoftConfig& soft = *services_.softConfig;
    CalibrateLinear(*this, services_.runModal, services_.table, *Control<QLineEdit>(1165), part_.PulseUnitZ,
                    soft.PluseUnitCalDistance3, soft.PluseUnitCalCount3);
}

void CMachOptAdvanceAxisPage::CalibrateU()
{
    SoftConfig& soft = *services_.softConfig;
    CalibrateLinear(*this, services_.runModal, services_.table, *Control<QLineEdit>(1172), part_.PulseUnitU,
                    soft.PluseUnitCalDistance4, soft.PluseUnitCalCount4);
}

} // namespace machine
