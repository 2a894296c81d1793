/*
 * Tests the shared behaviour of the keyed dialogs through a small sample dialog: naming by id,
 * translation at first show, number fields, and the Enter and Escape keys. The fixture writes a
 * language file that marks each text with "T:", so translated texts can be told from bare keys.
 * DialogDriver plays the user and MessageRecorder catches the message boxes, so a test reads the
 * result, the stored value and the recorded messages.
 */
#include "dialogs/keyed_dialog.h"

#include "dialog_keys.h"
#include "dialog_testing/dialog_driver.h"
#include "dialog_testing/expect_translated.h"
#include "qm_test/temp_folder.h"
#include "qtkit/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace qm::ui {
namespace {

constexpr int kField = 1003;
constexpr int kBrowse = 1004;

// A dialog like the small dialogs of the program: one number field in
// [0.01, 2] shown with two decimals, OK, Cancel and a "..." button.
class SampleDialog : public KeyedDialog {
public:
    // The title is passed as the key "Ok" and stays untranslated until the first show. The value
    // is held by reference, so the caller's variable must outlive the dialog.
    explicit SampleDialog(const CLanguageTable* table, double& value)
        : KeyedDialog(321, "Ok", nullptr, table), value_(value)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(MakeLabel("Cancel"));
        layout->addWidget(MakeEdit(kField));
        layout->addWidget(MakeButton(kBrowse, "..."));
        QPushButton* ok = MakeButton(1, "Ok");
        connect(ok, &QPushButton::clicked, this, &SampleDialog::accept);
        layout->addWidget(ok);
        QPushButton* cancel = MakeButton(2, "Cancel");
        connect(cancel, &QPushButton::clicked, this, &SampleDialog::reject);
        layout->addWidget(cancel);
        connect(Control<QPushButton>(kBrowse), &QPushButton::clicked, this, [this] { ++browseClicks; });
        // Comes after the buttons are made, since it refers to one of them by its id.
        SetDefaultButton(1);
    }

    void accept() override
    {
        // An empty result means that the text was refused: the value is left alone and the base
        // accept is not called, so the dialog stays open for a correction.
        if (const std::optional<double> v = ReadNumber(kField, "Ok", 0.01, 2)) {
            value_ = *v;
            KeyedDialog::accept();
        }
    }

    int initCalls = 0;
    // Captured inside OnInitDialog, so the test can tell that the title was already translated
    // when the values were filled in.
    QString titleAtInit;
    int browseClicks = 0;

protected:
    void OnInitDialog() override
    {
        ++initCalls;
        titleAtInit = windowTitle();
        // Two decimals, so 0.5 appears as "0.50".
        SetNumber(kField, value_, 2);
    }

private:
    double& value_;
};

class KeyedDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::string> keys;
        // Window and message keys are gathered into one list, so the marked file covers both kinds
        // of text.
        for (const test::DialogKeys& dialog : test::AllDialogKeys()) {
            keys.insert(keys.end(), dialog.windowKeys.begin(), dialog.windowKeys.end());
            keys.insert(keys.end(), dialog.messageKeys.begin(), dialog.messageKeys.end());
        }
        ASSERT_TRUE(WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
    }

    qm::test::TempFolder folder;
    CLanguageTable table;
    MessageRecorder messages;
};

TEST_F(KeyedDialogTest, NamedByResourceAndControlIds)
{
    double value = 0.5;
    SampleDialog dialog(&table, value);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg321"));
    EXPECT_EQ(dialog.property("resourceId").toInt(), 321);
    EXPECT_NE(dialog.Control<QLineEdit>(kField), nullptr);
    EXPECT_EQ(dialog.Control<QPushButton>(1)->objectName(), QStringLiteral("id1"));
}

TEST_F(KeyedDialogTest, TranslatedOnceAtFirstShowBeforeTheValuesAreFilled)
{
    double value = 0.5;
    SampleDialog dialog(&table, value);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ok"));
    dialog.show();
    dialog.hide();
    // The second show must neither fill the fields again nor translate texts that are already
    // translated.
    dialog.show();
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_EQ(dialog.titleAtInit, QStringLiteral("T:Ok"));
    ExpectEveryTextTranslated(dialog);
    // Edits are never translated, and "T:T:" would show a second pass.
    EXPECT_EQ(DialogDriver(dialog).Text(kField), QStringLiteral("0.50"));
    EXPECT_EQ(DialogDriver(dialog).Text(1), QStringLiteral("T:Ok"));
}

TEST_F(KeyedDialogTest, EnterInAnEditTakesOnlyTheDefaultButton)
{
    double value = 0.5;
    SampleDialog dialog(&table, value);
    dialog.show();
    // Qt makes the push buttons of a dialog autoDefault unless told otherwise, and Enter could
    // then press "..." instead of OK.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        EXPECT_EQ(button->isDefault(), button->objectName() == QStringLiteral("id1"));
    }
    DialogDriver driver(dialog);
    driver.SetText(kField, QStringLiteral("1.25"));
    driver.PressEnter(kField);
    EXPECT_EQ(dialog.browseClicks, 0);
    EXPECT_EQ(driver.Result(), QDialog::Accepted);
    EXPECT_EQ(value, 1.25);
}

TEST_F(KeyedDialogTest, NumberFieldsRefuseTextThatIsNotWhollyANumberAndClampTheRest)
{
    // A stored value of 0.7 means untouched, as each case starts from it. Numbers outside [0.01,
    // 2] are accepted but clamped: "-3" gives 0.01 and "2.0000001" gives 2. Trailing text, a
    // decimal comma, hex, overflow, nan and inf are refused.
    struct Case { const char* typed; bool accepted; double stored; };
    const Case cases[] = {
        {"0.5", true, 0.5}, {" 1.5 ", true, 1.5}, {"-3", true, 0.01}, {"2.0000001", true, 2.0},
        {"0,5", false, 0.7}, {"abc", false, 0.7}, {"", false, 0.7}, {"1.5mm", false, 0.7},
        {"1e999", false, 0.7}, {"0x10", false, 0.7}, {"nan", false, 0.7}, {"inf", false, 0.7},
    };
    for (const Case& c : cases) {
        double value = 0.7;
        SampleDialog dialog(&table, value);
        dialog.show();
        // The recorder is shared by all cases, so it is emptied to keep the count below to this
        // one.
        messages.Clear();
        DialogDriver driver(dialog);
        driver.SetText(kField, QString::fromUtf8(c.typed));
        driver.Click(1);
        EXPECT_EQ(value, c.stored) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(messages.Requests().empty()) << c.typed;
            EXPECT_EQ(driver.Result(), QDialog::Accepted) << c.typed;
        } else {
            ASSERT_EQ(messages.Requests().size(), 1u) << c.typed;
            // The text joins the translated field name, from the key given to ReadNumber, and the
            // translated message.
            EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("T:Ok: T:NotANumber")) << c.typed;
            EXPECT_TRUE(driver.Visible()) << c.typed;
            // A QDialog that has not been finished reports 0, which equals Rejected; the
            // visibility check above tells this from a real cancel.
            EXPECT_EQ(driver.Result(), QDialog::Rejected) << c.typed;
        }
    }
}

TEST_F(KeyedDialogTest, EscapeRejectsAndKeepsTheValue)
{
    double value = 0.7;
    SampleDialog dialog(&table, value);
    dialog.show();
    DialogDriver driver(dialog);
    driver.SetText(kField, QStringLiteral("1.9"));
    driver.PressEscape();
    EXPECT_EQ(driver.Result(), QDialog::Rejected);
    EXPECT_FALSE(driver.Visible());
    EXPECT_EQ(value, 0.7);
}

TEST(DialogLocale, TheGermanRunReallyRunsGerman)
{
    if (std::getenv("QM_GERMAN_RUN") == nullptr)
        GTEST_SKIP() << "only in the de_DE.UTF-8 run";
    // With a null locale, setlocale only queries the current setting and changes nothing.
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype == nullptr || std::strstr(ctype, "de_DE") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale could not be built";
    // Numbers must stay in the C locale even in a German run, or C number parsing would expect a
    // comma as the decimal sign.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

} // namespace
} // namespace qm::ui
