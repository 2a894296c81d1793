// The base of the main program's dialogs: a translated dialog named after its
// resource, whose controls are found by their ids.
//
// - The dialog's objectName is "dlg<resource>" (property "resourceId" holds
//   the number) and its window title is the caption key; controls are named
//   "id<control>" (IDOK "id1", IDCANCEL "id2").
// - Texts that are keys are translated once, at the first show, before
//   OnInitDialog() fills in the values.
// - No push button is an auto-default button; only the one given to
//   SetDefaultButton() takes Enter.
// - Number fields refuse text that is not wholly a finite number with one
//   message naming the field (key "NotANumber") and keep the focus on it;
//   finite values are held to their limits in double before narrowing.
#pragma once

#include "qtkit/translated_dialog.h"

#include <QString>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm::ui {

QString ControlName(int id);
void SetControlId(QWidget& widget, int id);

// The refusal of a field's text that is not a number: the message naming the
// field (fieldKey, looked up as a control text) over the edit's window, then
// the focus on the edit with its text selected.
void RefuseNumber(QLineEdit& edit, const CLanguageTable& table, const char* fieldKey, const QString& caption);
// The same with another message (messageKey, a dialog text).
void RefuseField(QLineEdit& edit, const CLanguageTable& table, const char* fieldKey, const char* messageKey,
                 const QString& caption);

class KeyedDialog : public TranslatedDialog {
public:
    KeyedDialog(int resourceId, const char* captionKey, QWidget* parent = nullptr,
                const CLanguageTable* table = &g_LanguageTable);

    int ResourceId() const { return resourceId_; }

    template <class T>
    T* Control(int id) const { return findChild<T*>(ControlName(id)); }

    // Keyed widgets: labels are plain text (a translated text is never rich
    // text); buttons are never auto-default.
    QLabel* MakeLabel(const char* key, int id = -1);
    QPushButton* MakeButton(int id, const char* key);
    QLineEdit* MakeEdit(int id);
    void SetDefaultButton(int id);
    // OK (the default button) at (row, column) and Cancel beside it, ending
    // the dialog through accept() and reject().
    void AddOkCancel(QGridLayout& grid, int row, int column);
    // OK (the default button) and, when asked, Cancel, right-aligned in a
    // new last row of the grid across all its columns.
    void AddOkCancelRow(QGridLayout& grid, bool withCancel = true);

    // The field's text formatted with digits decimals, '.' as the point.
    void SetNumber(int id, double value, int digits);
    // The field's value held to [lo, hi], or empty after the "not a number"
    // message (fieldKey names the field; looked up as a control text).
    // ReadInt also refuses a fraction.
    std::optional<double> ReadNumber(int id, const char* fieldKey, double lo, double hi);
    // A "%d" field: a fraction is refused as well.
    std::optional<int> ReadInt(int id, const char* fieldKey, int lo, int hi);
    std::optional<float> ReadFloat(int id, const char* fieldKey, float lo, float hi);
    // The "not a number" message for the field, with the focus on it.
    void RefuseNumber(int id, const char* fieldKey);

    // A text of the Dialog table (combo entries, list headers, messages).
    QString DialogText(const char* key) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyDefaultButton();
    std::optional<double> ReadValue(int id, const char* fieldKey, double lo, double hi, bool whole);

    int resourceId_;
    int defaultId_ = -1;
};

} // namespace qm::ui
