// The text tool in the program: the Text command, a drag on the view, and
// the text dialog taken with OK.
// Before any Qt header, whose "slots" keyword would break it.
#include "undo/undo_history.h"

#include "app_fixture.h"

#include "dialogs/text_dlg.h"
#include "shape/shape_list.h"
#include "view/tessel_view.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

using uitest::AppFolders;
using uitest::AppRun;

TEST(TextToolProgram, TextCommandThenADragOpensTheDialogAndOkAddsTheOutlines)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CMainFrame& frame = run.Frame();
    frame.UpdateCommandUi();
    QAction* command = frame.Commands().Action(32881);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    frame.UpdateCommandUi();
    EXPECT_TRUE(command->isChecked());

    auto* view = static_cast<CTesselView*>(frame.centralWidget());
    int asked = 0;
    QTimer answer;
    answer.setInterval(10);
    // The release below does not return while the modal dialog is open, so the test cannot answer
    // it in sequence. The timer keeps firing in the dialog's own event loop and accepts it from
    // there; a tick that finds no text dialog just waits for the next.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<qm::ui::CTextDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        ++asked;
        dialog->Control<QLineEdit>(qm::ui::CTextDlg::kHeight)->setText(QStringLiteral("20"));
        dialog->accept();
    });
    const QPoint from = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view, from + QPoint(80, 40));
    // Started right before the release, which opens the dialog; once accept has closed it the
    // release returns, and asked must be exactly 1.
    answer.start();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, from + QPoint(80, 40));
    answer.stop();
    EXPECT_EQ(asked, 1);
    EXPECT_GT(g_ShapeList->GetCount(), 0u) << "outlines of \"Text\" in the family the system gives for Arial";
    // However many outlines the text yields, they count as a single undo step.
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    // The bounds must match the height of 20 typed into the dialog, not the 40 pixels of the drag.
    EXPECT_NEAR(g_ShapeList->GetBoundsF().height, 20.0, 0.01);
}

} // namespace
