// The engrave and grade-engrave pages with their speed-row lists, and the
// hole page.
#include "machine_ui/machine_pages.h"
#include "field_names.h"

#include "option_dialogs/engrave_options_dlg.h"
#include "row_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace machine {
namespace {

// The position in this array is the only link between a title and its value, so the order must
// match RowFields and RowOf.
constexpr const char* kColumnKeys[] = {"EngarveBeginSpeed", "EngarveEndSpeed", "EngraveAccLen", "EngarveBacklash",
                                       "EngarveStartSpeed", "EngarveAcc",      "EngarveYSpeed", "EngarveYAcc",
                                       "EngarveXOffset",    "EngarveYOffset"};

// Turns a row into cell values in column order. RowOf is its inverse, and a new field has to go
// into both at the same place.
std::vector<double> RowFields(const EngraveSpeedRow& r)
{
    return {r.MinSpeed, r.MaxSpeed, r.AccLen, r.ReverseLen, r.XStartSpeed, r.XAcc, r.YSpeed, r.YAcc, r.XOffset, r.YOffset};
}

// Needs at least ten values, since the indexes are not checked.
EngraveSpeedRow RowOf(const std::vector<double>& v)
{
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
}

namespace hole {
using R = HoleConfig;
// The id is fixed, so one constant table serves the page, unlike the engrave page, which builds
// its bindings per object.
const std::array<FieldBinding<R>, 1> kFields = {{
    {1098, FieldKind::Integer, "HolePwmFreq", 0, kNoLimits, AtLeast(10), QM_FIELD(LaserFreq)},
}};
} // namespace hole

} // namespace

// One class serves both engrave pages: ids supplies the template, the control ids and the text
// keys that differ between them.
CMachOptEngravePage::CMachOptEngravePage(const Ids& ids, const PageServices& services, QWidget* parent)
    : BoundPage(ids.templateId, services, parent), ids_(ids)
{
    using R = EngraveConfig;
    // Built at run time because the control ids come from the constructor argument. Fields returns
    // a view of this member, so it must not be resized while such a view is in use.
    fields_ = {
        {ids.freq, FieldKind::Integer, ids.freqKey, 0, AtLeast(10), AtLeast(10), QM_FIELD(LaserFreq)},
        {ids.dir, FieldKind::Choice, ids.dirKey, 0, kNoLimits, kNoLimits, QM_FIELD(EngraveDir)},
    };
    auto* grid = new QGridLayout(this);
    AddEdit(*grid, 0, ids.freqKey, ids.freq);
    grid->addWidget(MakeLabel(ids.dirKey), 1, 0);
    grid->addWidget(MakeCombo(ids.dir), 1, 1);
    QStringList titles;
    for (const char* key : kColumnKeys)
        titles << DialogText(key);
    list_ = MakeRowList(*this, ids.list, titles, 70, ids.templateId == kGradeIds.templateId);
    grid->addWidget(list_, 2, 0, 1, 4);
    auto* add = MakeButton(ids.add, "Add");
    auto* remove = MakeButton(ids.remove, "Delete");
    auto* modify = MakeButton(ids.modify, "Modify");
    grid->addWidget(add, 3, 1);
    grid->addWidget(remove, 3, 2);
    grid->addWidget(modify, 3, 3);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(modify, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { OnModify(); });
}

std::span<const FieldBinding<EngraveConfig>> CMachOptEngravePage::Fields() const { return fields_; }

// The combo gets its entries before the values are shown, because an empty combo box cannot hold a
// selection.
void CMachOptEngravePage::InitPage()
{
    FillCombo(ids_.dir, {"EngaraveDirDownToUp", "EngaraveDirUpToDown"});
    ShowValues();
}

void CMachOptEngravePage::AfterShow()
{
    // The clamp keeps the index inside SpeedRows, and storing it back makes part_ agree with the
    // rows listed.
    const int count = std::clamp<int>(part_.EPICount, 0, static_cast<int>(kEngraveSpeedRowCount));
    part_.EPICount = count;
    list_->setRowCount(0);
    for (int i = 0; i < count; ++i) {
        list_->insertRow(i);
        SetRowValues(*list_, i, RowFields(part_.SpeedRows[static_cast<std::size_t>(i)]));
    }
}

void CMachOptEngravePage::AfterRead() { ReadList(); }

// Copies the list into part_. It is separate from AfterRead because OnModify needs the same step
// before opening its dialog.
void CMachOptEngravePage::ReadList()
{
    const int count = std::min(list_->rowCount(), static_cast<int>(kEngraveSpeedRowCount));
    part_.EPICount = count;
    for (int i = 0; i < count; ++i)
        part_.SpeedRows[static_cast<std::size_t>(i)] = RowOf(RowValues(*list_, i));
}

void CMachOptEngravePage::OnAdd()
{
    if (list_->rowCount() >= static_cast<int>(kEngraveSpeedRowCount))
        return;
    // The new row goes on top with default values and moves the others down by one, so list and
    // SpeedRows disagree until the next ReadList.
    list_->insertRow(0);
    SetRowValues(*list_, 0, RowFields(EngraveSpeedRow{}));
}

void CMachOptEngravePage::OnDelete()
{
    RemoveFirstSelectedRow(*list_);
}

// Edits the selected row through part_, and writes an accepted result to both part_ and the list
// so that they stay equal.
void CMachOptEngravePage::OnModify()
{
    const int row = FirstSelectedRow(*list_);
    // The row also serves as an index into SpeedRows, hence the upper bound.
    if (row < 0 || row >= static_cast<int>(kEngraveSpeedRowCount))
        return;
    // Without this, after OnAdd the dialog for row 0 would show the entry that stood there before.
    // The values read stay in part_ even if the dialog is cancelled.
    ReadList();
    qm::ui::CEngraveOptionsDlg dialog(this, services_.table);
    dialog.Values = part_.SpeedRows[static_cast<std::size_t>(row)];
    if (RunModal(services_.runModal, dialog) != QDialog::Accepted)
        return;
    part_.SpeedRows[static_cast<std::size_t>(row)] = dialog.Values;
    SetRowValues(*list_, row, RowFields(dialog.Values));
}

CMachOptHolePage::CMachOptHolePage(const PageServices& services, QWidget* parent)
    : BoundPage(kTemplate, services, parent)
{
    auto* grid = new QGridLayout(this);
    AddEdit(*grid, 0, "HolePwmFreq", 1098);
    // The empty row and column take up the spare space, which keeps the single field in the top
    // left corner.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

std::span<const FieldBinding<HoleConfig>> CMachOptHolePage::Fields() const { return hole::kFields; }

} // namespace machine
