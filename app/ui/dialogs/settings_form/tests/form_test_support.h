// What the tests of the settings dialogs share: a language table that marks
// every text of these dialogs with "T:", a message recorder, and typing
// into a control by id (an editable drop-down's edit included).
#pragma once

#include "option_dialog_keys.h"

#include "dialog_testing/dialog_driver.h"
#include "language/language_table.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"
#include "settings/soft_config.h"
#include "settings_form/settings_form_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace qm::ui::test {

// Text typed into one control, then the button pressed: the value stored,
// or nothing when the text must be refused.
struct TypedCase {
    int id;
    const char* typed;
    std::optional<double> stored;
};

inline const SettingsField* FieldOf(std::span<const SettingsField> fields, int id)
{
    for (const SettingsField& field : fields)
        if (field.id == id)
            return &field;
    return nullptr;
}

// Makes the dialog under test over the record given.
using Make = std::function<std::unique_ptr<SettingsFormDialog>(SoftConfig&)>;

class FormDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::string> keys;
        for (const OptionDialogKeys& dialog : AllOptionDialogKeys()) {
            keys.insert(keys.end(), dialog.windowKeys.begin(), dialog.windowKeys.end());
            keys.insert(keys.end(), dialog.textKeys.begin(), dialog.textKeys.end());
        }
        ASSERT_TRUE(WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
    }

    static void Type(QDialog& dialog, int id, const QString& text)
    {
        QWidget* control = DialogDriver(dialog).Find(id);
        if (auto* list = qobject_cast<QComboBox*>(control))
            list->lineEdit()->setText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(text);
        else
            ADD_FAILURE() << "no edit " << id;
    }

    // Each case on a fresh record and dialog: typed, then `button` clicked
    // (which ends the dialog when `closes`). A stored value comes without a
    // message; a refused text gives one message, keeps the focus on the
    // field, stores nothing and leaves the dialog open.
    void ExpectTyped(const Make& make, std::span<const SettingsField> fields, int button, bool closes,
                     std::initializer_list<TypedCase> cases)
    {
        for (const TypedCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "id" << c.id << " \"" << c.typed << "\"");
            SoftConfig record;
            std::unique_ptr<SettingsFormDialog> dialog = make(record);
            dialog->show();
            const SettingsField* field = FieldOf(fields, c.id);
            ASSERT_NE(field, nullptr);
            const SoftConfig opened = record;
            messages.Clear();
            Type(*dialog, c.id, QString::fromUtf8(c.typed));
            DialogDriver(*dialog).Click(button);
            if (c.stored) {
                EXPECT_TRUE(messages.Requests().empty());
                EXPECT_FLOAT_EQ(static_cast<float>(FieldValue(record, *field)), static_cast<float>(*c.stored));
                EXPECT_EQ(dialog->isVisible(), !closes);
            } else {
                EXPECT_EQ(messages.Requests().size(), 1u);
                EXPECT_EQ(FieldValue(record, *field), FieldValue(opened, *field));
                EXPECT_TRUE(dialog->isVisible());
                QWidget* control = DialogDriver(*dialog).Find(c.id);
                QWidget* focus = dialog->focusWidget();
                EXPECT_TRUE(focus == control || (focus != nullptr && focus->parentWidget() == control));
            }
            dialog->hide();
        }
    }

    // "1,5" and "abc" are refused in every number field of the table.
    void ExpectEveryNumberFieldRefuses(const Make& make, std::span<const SettingsField> fields, int button)
    {
        for (const SettingsField& field : fields)
            if (field.kind == FieldKind::Number || field.kind == FieldKind::Integer ||
                field.kind == FieldKind::NumberList)
                for (const char* text : {"1,5", "abc"})
                    ExpectTyped(make, fields, button, false, {{field.id, text, std::nullopt}});
    }

    qm::test::TempFolder folder;
    CLanguageTable table;
    MessageRecorder messages;
    SoftConfig config;
};

} // namespace qm::ui::test
