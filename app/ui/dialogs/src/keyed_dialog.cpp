/*
 * Base for dialogs whose controls are addressed by number: the Make functions turn an id into an
 * object name, and the default button is found by that name. Number fields share one route,
 * ReadValue, which parses the text, clamps it to the range and leaves the conversion to ReadInt or
 * ReadFloat. Text that is no number brings a warning and returns the user to the field. The
 * default button is applied when chosen and again before the first show.
 */
#include "dialogs/keyed_dialog.h"

#include "dialog_numbers/dialog_numbers.h"
#include "profile/number_text.h"
#include "qtkit/message_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace qm::ui {

// Id 1, the Ok button, becomes "id1".
QString ControlName(int id) { return QStringLiteral("id%1").arg(id); }

// A negative id leaves the widget unnamed, so it cannot be found by number.
void SetControlId(QWidget& widget, int id)
{
    if (id >= 0)
        widget.setObjectName(ControlName(id));
}

KeyedDialog::KeyedDialog(int resourceId, const char* captionKey, QWidget* parent, const CLanguageTable* table)
    : TranslatedDialog(parent, table), resourceId_(resourceId)
{
    setObjectName(QStringLiteral("dlg%1").arg(resourceId));
    setProperty("resourceId", resourceId);
    setWindowTitle(QString::fromUtf8(captionKey));
}

QLabel* KeyedDialog::MakeLabel(const char* key, int id)
{
    auto* label = new QLabel(QString::fromUtf8(key), this);
    // Otherwise QLabel would guess the format and could render a text containing tags as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    SetControlId(*label, id);
    return label;
}

QPushButton* KeyedDialog::MakeButton(int id, const char* key)
{
    auto* button = new QPushButton(QString::fromUtf8(key), this);
    // Buttons in a QDialog are auto-default from the start, so the focused one would take Enter
    // from the chosen default.
    button->setAutoDefault(false);
    SetControlId(*button, id);
    return button;
}

QLineEdit* KeyedDialog::MakeEdit(int id)
{
    auto* edit = new QLineEdit(this);
    SetControlId(*edit, id);
    return edit;
}

// The id is remembered, so it may be set before its button exists; showEvent applies it again. A
// negative id means no default button.
void KeyedDialog::SetDefaultButton(int id)
{
    defaultId_ = id;
    ApplyDefaultButton();
}

void KeyedDialog::AddOkCancel(QGridLayout& grid, int row, int column)
{
    QPushButton* ok = MakeButton(1, "Ok");
    QPushButton* cancel = MakeButton(2, "Cancel");
    grid.addWidget(ok, row, column);
    grid.addWidget(cancel, row, column + 1);
    connect(ok, &QPushButton::clicked, this, &KeyedDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &KeyedDialog::reject);
    SetDefaultButton(1);
}

void KeyedDialog::AddOkCancelRow(QGridLayout& grid, bool withCancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = MakeButton(1, "Ok");
    connect(ok, &QPushButton::clicked, this, &KeyedDialog::accept);
    buttons->addWidget(ok);
    if (withCancel) {
        QPushButton* cancel = MakeButton(2, "Cancel");
        connect(cancel, &QPushButton::clicked, this, &KeyedDialog::reject);
        buttons->addWidget(cancel);
    }
    // Call this after the fields are in the grid: the row goes below those present and spans the
    // columns of that moment. The max keeps the span at 1 or more.
    grid.addLayout(buttons, grid.rowCount(), 0, 1, std::max(1, grid.columnCount()));
    SetDefaultButton(1);
}

void KeyedDialog::ApplyDefaultButton()
{
    // The search covers nested widgets too, so buttons created without MakeButton also lose
    // auto-default.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(defaultId_ >= 0 && button->objectName() == ControlName(defaultId_));
    }
}

void KeyedDialog::showEvent(QShowEvent* event)
{
    // Catches buttons added since SetDefaultButton. The test comes before the base handler, while
    // the dialog still counts as untranslated.
    if (!Translated())
        ApplyDefaultButton();
    TranslatedDialog::showEvent(event);
}

void KeyedDialog::SetNumber(int id, double value, int digits)
{
    if (auto* edit = Control<QLineEdit>(id))
        edit->setText(QString::fromStdString(FormatFixed(value, digits)));
}

std::optional<double> KeyedDialog::ReadNumber(int id, const char* fieldKey, double lo, double hi)
{
    return ReadValue(id, fieldKey, lo, hi, false);
}

// A number out of range is not refused but clamped: with 0 to 100, "250" gives 100, and the field
// keeps showing 250. With whole set, the fraction is tested before clamping, so "250.5" is refused
// while "2.0" passes. A missing control gives nullopt without a message.
std::optional<double> KeyedDialog::ReadValue(int id, const char* fieldKey, double lo, double hi, bool whole)
{
    auto* edit = Control<QLineEdit>(id);
    if (edit == nullptr)
        return std::nullopt;
    const std::optional<double> value = ParseFiniteNumber(edit->text().toUtf8().toStdString());
    if (value && (!whole || std::trunc(*value) == *value))
        return ClampNum(*value, lo, hi);
    RefuseNumber(id, fieldKey);
    return std::nullopt;
}

void KeyedDialog::RefuseNumber(int id, const char* fieldKey)
{
    // The qualification is needed: inside the class the plain name finds this member and hides the
    // free function.
    if (auto* edit = Control<QLineEdit>(id))
        qm::ui::RefuseNumber(*edit, Table(), fieldKey, windowTitle());
}

// A whole number only: a fraction is refused like text.
std::optional<int> KeyedDialog::ReadInt(int id, const char* fieldKey, int lo, int hi)
{
    // Every int is exact as a double, so the bounds pass through unchanged.
    if (const std::optional<double> value = ReadValue(id, fieldKey, lo, hi, true))
        return ClampToInt(*value, lo, hi);
    return std::nullopt;
}

std::optional<float> KeyedDialog::ReadFloat(int id, const char* fieldKey, float lo, float hi)
{
    // The value is clamped as a double before it is narrowed, so 1e300 with an upper bound of 10
    // is already 10 when it becomes a float.
    if (const std::optional<double> value = ReadNumber(id, fieldKey, lo, hi))
        return ClampToFloat(*value, lo, hi);
    return std::nullopt;
}

void RefuseNumber(QLineEdit& edit, const CLanguageTable& table, const char* fieldKey, const QString& caption)
{
    RefuseField(edit, table, fieldKey, "NotANumber", caption);
}

void RefuseField(QLineEdit& edit, const CLanguageTable& table, const char* fieldKey, const char* messageKey,
                 const QString& caption)
{
    std::string field;
    table.GetControlText(fieldKey, field);
    std::string message;
    table.GetDialogText(messageKey, message);
    MessageRequest request;
    // The window holding the field owns the message box.
    request.parent = edit.window();
    request.text = QString::fromStdString(field) + QStringLiteral(": ") + QString::fromStdString(message);
    request.caption = caption;
    request.icon = QMessageBox::Warning;
    ShowMessage(request);
    // Done after the box has closed, so the focus ends on the refused field with its text selected
    // and typing replaces it.
    edit.setFocus();
    edit.selectAll();
}

QString KeyedDialog::DialogText(const char* key) const
{
    std::string text;
    Table().GetDialogText(key, text);
    return QString::fromStdString(text);
}

} // namespace qm::ui
