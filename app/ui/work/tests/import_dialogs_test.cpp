// The Import command's option dialogs as the program opens them: modal,
// over the software settings.
#include "work/import_dialogs.h"

#include "settings/settings_globals.h"
#include "shape/shape_list.h"
#include "workthread/job_starter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for the worker: leaves the job untouched and returns the default outcome, result 0 and
// not aborted.
class NoJobs final : public JobStarter {
public:
    JobOutcome RunWorkJob(WorkJob&, bool) override { return {}; }
};

// Acts on the modal dialog once its event loop runs.
void WhenOpen(const std::function<void(QDialog&)>& act)
{
    // The timer fires once an event loop runs, which here is the dialog's own. It must therefore
    // be armed before the call that opens the dialog and blocks.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

void Click(QDialog& dialog, int id) { dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(id))->click(); }

TEST(ImportOptionDialogs, TheProgramAsksEachOptionDialogModally)
{
    ResetAllSettingsToDefaults();
    NoJobs jobs;
    QtImportDialogs dialogs(nullptr, jobs);

    // Starts from 9 so that the 4 expected afterwards has to come from the dialog call.
    g_SoftConfig.SmoothLevel = 9;
    WhenOpen([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg197"));
        Click(dialog, 1);
    });
    EXPECT_TRUE(dialogs.AskDstOptions());
    EXPECT_EQ(g_SoftConfig.SmoothLevel, 4);

    // Leaving through button 2 returns false and drops the typed 0.5: the tolerance stays at 0.01.
    WhenOpen([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg198"));
        dialog.findChild<QLineEdit*>(QStringLiteral("id1124"))->setText(QStringLiteral("0.5"));
        Click(dialog, 2);
    });
    EXPECT_FALSE(dialogs.AskDxfOptions());
    EXPECT_FLOAT_EQ(g_SoftConfig.UniteTolerance, 0.01f);

    WhenOpen([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg199"));
        dialog.findChild<QLineEdit*>(QStringLiteral("id1135"))->setText(QStringLiteral("25.4"));
        // Here the typed 25.4 is kept although the dialog is left with Escape, unlike button 2
        // above.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    dialogs.AskPltUnit();
    EXPECT_FLOAT_EQ(g_SoftConfig.PltUnit, 25.4f);
    // The settings are global, so they are put back for tests that run later in the same process.
    ResetAllSettingsToDefaults();
}

} // namespace
