#include "dialogs/keyed_dialog.h"

#include "dialog_numbers/dialog_numbers.h"
#include "profile/number_text.h"
#include "qtkit/message_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm::ui {

QString ControlName(int id) { return QStringLiteral("id%1").arg(id); }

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
    label->setTextFormat(Qt::PlainText);
    SetControlId(*label, id);
    return label;
}

QPushButton* KeyedDialog::MakeButton(int id, const char* key)
{
    auto* button = new QPushButton(QString::fromUtf8(key), this);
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

void KeyedDialog::SetDefaultButton(int id)
{
    defaultId_ = id;
    ApplyDefaultButton();
}

void KeyedDialog::ApplyDefaultButton()
{
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(defaultId_ >= 0 && button->objectName() == ControlName(defaultId_));
    }
}

void KeyedDialog::showEvent(QShowEvent* event)
{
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
    auto* edit = Control<QLineEdit>(id);
    if (edit == nullptr)
        return std::nullopt;
    if (const std::optional<double> value = ParseFiniteNumber(edit->text().toUtf8().toStdString()))
        return ClampNum(*value, lo, hi);
    RefuseNumber(*edit, Table(), fieldKey, windowTitle());
    return std::nullopt;
}

std::optional<int> KeyedDialog::ReadInt(int id, const char* fieldKey, int lo, int hi)
{
    if (const std::optional<double> value = ReadNumber(id, fieldKey, lo, hi))
        return ClampToInt(*value, lo, hi);
    return std::nullopt;
}

std::optional<float> KeyedDialog::ReadFloat(int id, const char* fieldKey, float lo, float hi)
{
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
    request.parent = edit.window();
    request.text = QString::fromStdString(field) + QStringLiteral(": ") + QString::fromStdString(message);
    request.caption = caption;
    request.icon = QMessageBox::Warning;
    ShowMessage(request);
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
