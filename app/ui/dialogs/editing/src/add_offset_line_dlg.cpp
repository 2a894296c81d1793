/*
 * Builds the offset-line form and keeps the last accepted values in one static record. Opening
 * copies that record into values and from there into the controls; OK goes the other way, once the
 * distance has passed. The button group index and the list index are themselves the stored kind
 * and corner.
 */
#include "editing_dialogs/add_offset_line_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <charconv>
#include <limits>

namespace qm::ui {
namespace {

constexpr int kConnected = 1021, kDistance = 1185, kCorner = 1181;
struct KindRadio {
    int id;
    const char* key;
};
// The position in this table is the stored kind, so the order must not change.
constexpr KindRadio kKinds[] = {{1182, "Inner"}, {1183, "Outer"}, {1184, "Double"}, {1186, "Contour"}};

} // namespace

std::string FormatDistance(float distance)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(distance),
                                   std::chars_format::general, 6);
    return std::string(text, end.ptr);
}

OffsetLineMembers& CAddOffsetLineDlg::Remembered()
{
    static OffsetLineMembers last{0, 1.0f, 0, 0};
    return last;
}

CAddOffsetLineDlg::CAddOffsetLineDlg(QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(215, "AddOffsetLine", parent, table), kinds_(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    auto* connected = new QCheckBox(QStringLiteral("IfConnected"), this);
    SetControlId(*connected, kConnected);
    // Hidden and disabled, the box still carries the remembered value through to accept.
    connected->setEnabled(false);
    connected->hide();
    grid->addWidget(connected, 0, 0, 1, 2);
    grid->addWidget(MakeLabel("Distance"), 1, 0);
    grid->addWidget(MakeEdit(kDistance), 1, 1);
    int index = 0;
    for (const KindRadio& k : kKinds) {
        auto* radio = new QRadioButton(QString::fromUtf8(k.key), this);
        SetControlId(*radio, k.id);
        kinds_->addButton(radio, index);
        // Two radios to a row: indexes 0 and 1 on row 2, 2 and 3 on row 3, which leaves row 4 for
        // the corner.
        grid->addWidget(radio, 2 + index / 2, index % 2);
        ++index;
    }
    auto* contour = kinds_->button(3);
    contour->setEnabled(false);
    contour->hide();
    grid->addWidget(MakeLabel("LineCorner"), 4, 0);
    auto* corner = new QComboBox(this);
    SetControlId(*corner, kCorner);
    grid->addWidget(corner, 4, 1);
    AddOkCancel(*grid, 5, 0);
}

void CAddOffsetLineDlg::OnInitDialog()
{
    auto* corner = Control<QComboBox>(kCorner);
    corner->addItem(DialogText("LineType"));
    corner->addItem(DialogText("ArcType"));
    // Replaces whatever the caller put into values before opening.
    values = Remembered();
    Control<QCheckBox>(kConnected)->setChecked(values.connected != 0);
    Control<QLineEdit>(kDistance)->setText(QString::fromStdString(FormatDistance(values.distance)));
    if (QAbstractButton* kind = kinds_->button(values.kind))
        kind->setChecked(true);
    corner->setCurrentIndex(values.corner);
}

// Everything is checked before anything is stored: a refused distance
// changes nothing and keeps the dialog open.
void CAddOffsetLineDlg::accept()
{
    // The lower limit lets negative numbers through to the test below, which refuses them along
    // with zero.
    const auto distance = ReadFloat(kDistance, "Distance", -std::numeric_limits<float>::max(), kMaxDistance);
    if (!distance)
        return;
    // Written as a negation so that a NaN would be refused too.
    if (!(*distance > 0.0f)) {
        RefuseNumber(kDistance, "Distance");
        return;
    }
    values.connected = Control<QCheckBox>(kConnected)->isChecked() ? 1 : 0;
    values.distance = *distance;
    values.kind = kinds_->checkedId();
    values.corner = Control<QComboBox>(kCorner)->currentIndex();
    Remembered() = values;
    KeyedDialog::accept();
}

} // namespace qm::ui
