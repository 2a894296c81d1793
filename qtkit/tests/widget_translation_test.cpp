/*
 * Checks which texts a translation pass reaches and when a TranslatedDialog runs its own. The
 * fixture table maps keys to visibly different texts, so a widget that still shows its key was
 * skipped. Widgets get their keys as initial text, and the table is declared before the windows so
 * that it outlives them.
 */
#include "qtkit/translated_dialog.h"
#include "qtkit/widget_translation.h"

#include "qm_test/temp_folder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// File section "Dialog" fills the Control table that windows use.
CLanguageTable FixtureTable(const qm::test::TempFolder& dir)
{
    qm::test::WriteAll(dir.File("lang.ini"), "[Dialog]\nTitle=The title\nName=Name:\nOk=OK\nGroup=Options\n"
                                             "Check=Enabled\nPage=Page text\n");
    CLanguageTable table;
    EXPECT_TRUE(table.LoadFile(dir.File("lang.ini")));
    return table;
}

// One window holds every case: plain widgets, a group box whose children must be reached, a line
// edit, and a page marked as a unit.
TEST(WidgetTranslation, CoversGroupBoxChildrenButNotEditsOrUnits)
{
    qm::test::TempFolder dir;
    const CLanguageTable table = FixtureTable(dir);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Title"));
    auto* name = new QLabel(QStringLiteral("Name"), &window);
    auto* empty = new QLabel(QString(), &window);
    auto* edit = new QLineEdit(QStringLiteral("Name"), &window);
    auto* group = new QGroupBox(QStringLiteral("Group"), &window);
    auto* check = new QCheckBox(QStringLiteral("Check"), group);
    // "Missing" has no entry in the table, so the button must keep its text and not become empty.
    auto* unknown = new QPushButton(QStringLiteral("Missing"), group);
    auto* page = new QWidget(&window);
    auto* pageLabel = new QLabel(QStringLiteral("Page"), page);
    // The mark has to be set before the pass. "Page" does have an entry, so the label would change
    // if the walk entered the page.
    qm::ui::MarkTranslatedUnit(*page);

    qm::ui::TranslateWidget(table, window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("The title"));
    EXPECT_EQ(name->text(), QStringLiteral("Name:"));
    EXPECT_EQ(empty->text(), QString());
    EXPECT_EQ(edit->text(), QStringLiteral("Name"));
    EXPECT_EQ(group->title(), QStringLiteral("Options"));
    EXPECT_EQ(check->text(), QStringLiteral("Enabled"));
    EXPECT_EQ(unknown->text(), QStringLiteral("Missing"));
    EXPECT_EQ(pageLabel->text(), QStringLiteral("Page"));
}

// Keeps the title as OnInitDialog sees it, which shows that the translation is done before the
// hook runs.
class CountingDialog : public qm::ui::TranslatedDialog {
public:
    using TranslatedDialog::TranslatedDialog;
    int inits = 0;
    QString titleAtInit;

protected:
    void OnInitDialog() override
    {
        ++inits;
        titleAtInit = windowTitle();
    }
};

TEST(TranslatedDialog, TranslatesOnceAtFirstShow)
{
    qm::test::TempFolder dir;
    const CLanguageTable table = FixtureTable(dir);
    CountingDialog dialog(nullptr, &table);
    dialog.setWindowTitle(QStringLiteral("Title"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    EXPECT_FALSE(dialog.Translated());
    EXPECT_EQ(ok->text(), QStringLiteral("Ok"));

    // The constructor translates nothing, because the title and the button are only added after
    // it; the first show does the work.
    dialog.show();
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_EQ(dialog.titleAtInit, QStringLiteral("The title"));
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));

    // A text set to a key after the first show stays as set.
    ok->setText(QStringLiteral("Ok"));
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.inits, 1);
    // "Ok" is a key with the value "OK", so a second pass would be visible here.
    EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
}

TEST(TranslatedDialog, IsAUnitOfItsOwnInsideAnotherWindow)
{
    qm::test::TempFolder dir;
    const CLanguageTable table = FixtureTable(dir);
    QWidget window;
    auto* child = new qm::ui::TranslatedDialog(&window, &table);
    auto* label = new QLabel(QStringLiteral("Name"), child);
    // The dialog is never shown, so its own pass has not run, and the pass over the outer window
    // must leave its label alone.
    qm::ui::TranslateWidget(table, window);
    EXPECT_EQ(label->text(), QStringLiteral("Name"));
}

} // namespace
