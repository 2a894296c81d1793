// Before any Qt header: the history has a member named like a Qt keyword.
#include "undo/undo_history.h"

#include "machine_ui/laser_head_pos_dlg.h"

#include "dialog_numbers/dialog_numbers.h"
#include "panel/head_anchor.h"
#include "profile/number_text.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace machine {
namespace {

// The captions by anchor index, laid out as the anchors lie on the box.
constexpr const char* kAnchorKeys[9] = {"LeftUp",    "Up",   "RightUp",  "RightMiddle", "RightDown",
                                        "Down",      "LeftDown", "LeftMiddle", "Center"};
// Grid places by anchor index, which runs clockwise from the top left with the centre last: index
// 3, RightMiddle, lies in row 1, column 2, and index 8 in row 1, column 1.
constexpr int kAnchorRow[9] = {0, 0, 0, 1, 2, 2, 2, 1, 1};
constexpr int kAnchorColumn[9] = {0, 1, 2, 2, 2, 1, 0, 0, 1};

// A missing shape list counts as an empty drawing, and the null test must come first.
bool DrawingEmpty() { return g_ShapeList == nullptr || g_ShapeList->IsEmpty(); }

} // namespace

CLaserHeadPosDlg::CLaserHeadPosDlg(QWidget* parent) : KeyedDialog(kResourceId, "LaserHeadPosTitle", parent)
{
    anchor_ = g_ProjectParams.LaserHeadPos;
    auto* group = new QGroupBox(QStringLiteral("LaserHeadPos"), this);
    auto* grid = new QGridLayout(group);
    anchors_ = new QButtonGroup(this);
    // The group does not keep a single button checked by itself; Refresh and SelectAnchor set all
    // nine from anchor_. A click on the checked button would switch it off, and SelectAnchor
    // checks it again.
    anchors_->setExclusive(false);
    for (int a = 0; a < 9; ++a) {
        auto* radio = new QRadioButton(QString::fromUtf8(kAnchorKeys[a]), group);
        qm::ui::SetControlId(*radio, kAnchorButtons[a]);
        anchors_->addButton(radio, a);
        grid->addWidget(radio, kAnchorRow[a], kAnchorColumn[a]);
    }
    connect(anchors_, &QButtonGroup::idClicked, this, [this](int a) { SelectAnchor(a); });
    x_ = MakeEdit(kEditX);
    y_ = MakeEdit(kEditY);
    QPushButton* ok = MakeButton(1, "Ok");
    QPushButton* cancel = MakeButton(2, "Cancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0, 1, 3);
    layout->addWidget(MakeLabel("HeadPos"), 1, 0);
    layout->addWidget(x_, 1, 1);
    layout->addWidget(y_, 1, 2);
    layout->addWidget(ok, 2, 1);
    layout->addWidget(cancel, 2, 2);
    // The callback captures this and is stored in a global object that outlives the dialog, so the
    // destructor has to remove it.
    g_UndoHistory.SetOriginCleared([this] { OriginCleared(); });
}

CLaserHeadPosDlg::~CLaserHeadPosDlg() { g_UndoHistory.SetOriginCleared({}); }

void CLaserHeadPosDlg::OnInitDialog()
{
    Refresh();
    // Connected once the dialog has shown its values, so that only later
    // changes move the origin.
    connect(x_, &QLineEdit::textChanged, this, [this] { ReadOrigin(); });
    connect(y_, &QLineEdit::textChanged, this, [this] { ReadOrigin(); });
}

// Shows the current anchor, and the user origin if one is set; otherwise the edits keep their
// text. Signals are blocked because setting X would otherwise run ReadOrigin while Y still holds
// its old text.
void CLaserHeadPosDlg::Refresh()
{
    for (QAbstractButton* button : anchors_->buttons())
        button->setChecked(anchors_->id(button) == anchor_);
    if (g_UserOrigin.UserOriginSet == 0)
        return;
    const QSignalBlocker blockX(x_);
    const QSignalBlocker blockY(y_);
    ShowPoint(g_UserOrigin.UserOriginX, g_UserOrigin.UserOriginY);
}

void CLaserHeadPosDlg::OriginCleared()
{
    // The work is placed at the anchor now: show where that is.
    const QSignalBlocker blockX(x_);
    const QSignalBlocker blockY(y_);
    double x = 0;
    double y = 0;
    // With an empty drawing or no position for the anchor there is no point to show, so both edits
    // are cleared.
    if (!DrawingEmpty() && panel::GetAnchorPosition(anchor_, &x, &y)) {
        ShowPoint(x, y);
    } else {
        x_->clear();
        y_->clear();
    }
}

// The edits show Y with the opposite sign to the stored one: a stored 12.5 appears as -12.500.
// ReadOrigin negates it again, so the two must change together.
void CLaserHeadPosDlg::ShowPoint(double x, double y)
{
    x_->setText(QString::fromStdString(qm::FormatFixed(x, 3)));
    y_->setText(QString::fromStdString(qm::FormatFixed(-y, 3)));
}

// Takes a position from outside and shows it only while a user origin is in force.
void CLaserHeadPosDlg::ShowPosition(double x, double y)
{
    if (g_UserOrigin.UserOriginSet != 0)
        ShowPoint(x, y);
}

void CLaserHeadPosDlg::SelectAnchor(int anchor)
{
    // Only 0 to 8 name an anchor; any other value is ignored before a setting is touched.
    if (anchor < 0 || anchor > 8)
        return;
    anchor_ = anchor;
    for (QAbstractButton* button : anchors_->buttons())
        button->setChecked(anchors_->id(button) == anchor);
    g_ProjectParams.LaserHeadPos = anchor;
    g_UserOrigin.UserOriginSet = 0;
    double x = 0;
    double y = 0;
    if (!DrawingEmpty() && panel::GetAnchorPosition(anchor, &x, &y))
        ShowPoint(x, y);
    Redraw();
}

// Runs on a change in either edit and reads both again. X "10" and Y "5" give UserOriginX 10 and
// UserOriginY -5 with the origin set. A valid X alone does not set it; that happens with a valid
// Y.
void CLaserHeadPosDlg::ReadOrigin()
{
    const std::string x = x_->text().toStdString();
    const std::string y = y_->text().toStdString();
    // Text that is not a number leaves the origin as it was.
    if (!x.empty())
        if (const std::optional<double> v = qm::ParseFiniteNumber(x))
            g_UserOrigin.UserOriginX = *v;
    if (!y.empty())
        if (const std::optional<double> v = qm::ParseFiniteNumber(y)) {
            g_UserOrigin.UserOriginY = -*v;
            g_UserOrigin.UserOriginSet = 1;
        }
    // This test comes last so that it overrides the flag set above: clearing X switches the origin
    // off even while Y still holds a valid number.
    if (x.empty() || y.empty())
        g_UserOrigin.UserOriginSet = 0;
    Redraw();
}

void CLaserHeadPosDlg::Redraw()
{
    // The view callback is optional, so without one the settings change and nothing is redrawn
    // from here.
    if (redrawView_)
        redrawView_();
}

} // namespace machine
