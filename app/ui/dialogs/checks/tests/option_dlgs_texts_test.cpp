// The texts of the import-option and check dialogs: every key has a text in
// each language file, and every window text of each dialog is translated.
#include "form_test_support.h"
#include "option_dialogs.h"

#include <QComboBox>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace qm::ui::test {
namespace {

TEST(OptionDialogTexts, EveryKeyHasATextInAllThreeFiles)
{
    for (const char* file : {"lang_english.ini", "lang_chinese.ini", "lang_otherLanguage.ini"}) {
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(std::string(QM_LANGUAGE_DIR) + "/" + file)) << file;
        for (const OptionDialogKeys& dialog : AllOptionDialogKeys()) {
            std::string text;
            for (const std::string& key : dialog.windowKeys)
                EXPECT_EQ(table.GetControlText(key, text), 1) << file << ": " << dialog.dialog << " " << key;
            for (const std::string& key : dialog.textKeys)
                EXPECT_EQ(table.GetDialogText(key, text), 1) << file << ": " << dialog.dialog << " " << key;
        }
    }
}

using OptionDialogTranslation = FormDialogTest;

// Titles, labels, buttons, group titles and the entries of lists of keys
// are translated; a label still empty (a result not shown yet) and the
// PLT units are no keys.
TEST_F(OptionDialogTranslation, EveryWindowTextOfEveryDialogIsTranslated)
{
    const auto marked = [](const QString& text) { return text.startsWith(QStringLiteral("T:")); };
    IdleLink link;
    std::vector<std::string> seen;
    for (const std::unique_ptr<KeyedDialog>& dialog : MakeOptionDialogs(config, link, table)) {
        dialog->show();
        const std::string name = dialog->objectName().toStdString();
        seen.push_back(name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(marked(dialog->windowTitle())) << dialog->windowTitle().toStdString();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            EXPECT_TRUE(label->text().isEmpty() || marked(label->text())) << label->text().toStdString();
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            EXPECT_TRUE(marked(button->text())) << button->text().toStdString();
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
            EXPECT_TRUE(marked(group->title())) << group->title().toStdString();
        for (QComboBox* list : dialog->findChildren<QComboBox*>())
            for (int i = 0; i < list->count(); ++i) {
                const QString entry = list->itemText(i);
                EXPECT_TRUE(list->isEditable() ? (entry == QStringLiteral("1000") || entry == QStringLiteral("1016"))
                                               : marked(entry))
                    << entry.toStdString();
            }
        dialog->hide();
    }
    std::vector<std::string> listed;
    for (const OptionDialogKeys& keys : AllOptionDialogKeys())
        listed.push_back(keys.dialog);
    std::sort(seen.begin(), seen.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(seen, listed);
}

} // namespace
} // namespace qm::ui::test
