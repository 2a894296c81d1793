// Every key the dialogs use has a text in each of the three language files.
#include "dialog_keys.h"

#include "language/language_table.h"

#include <gtest/gtest.h>

namespace qm::ui::test {
namespace {

TEST(DialogLanguageKeys, EveryKeyHasATextInAllThreeFiles)
{
    for (const char* file : {"lang_english.ini", "lang_chinese.ini", "lang_otherLanguage.ini"}) {
        CLanguageTable table;
        ASSERT_TRUE(table.LoadFile(std::string(QM_LANGUAGE_DIR) + "/" + file)) << file;
        for (const DialogKeys& dialog : AllDialogKeys()) {
            std::string text;
            for (const std::string& key : dialog.windowKeys)
                EXPECT_EQ(table.GetControlText(key, text), 1) << file << ": " << dialog.dialog << " " << key;
            for (const std::string& key : dialog.messageKeys)
                EXPECT_EQ(table.GetDialogText(key, text), 1) << file << ": " << dialog.dialog << " " << key;
        }
    }
}

} // namespace
} // namespace qm::ui::test
