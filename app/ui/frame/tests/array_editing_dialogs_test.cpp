// The program opens the array and editing dialogs for the view: the pick
// tool's Space key the move dialog, ArrayOuputOptions the array output.
#include "app_fixture.h"

#include "groups/select_shape.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "undo/undo_history.h"
#include "view/tessel_view.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

using uitest::AppFolders;
using uitest::AppRun;

// Runs `drive` once on the modal dialog of that name, once it is open.
class WhenModal {
public:
    // Must be created before the action that opens the dialog, since that call blocks until the
    // dialog closes. The timer still fires inside the dialog's own event loop, every 10 ms, and
    // passes over a modal widget with another name.
    WhenModal(const QString& name, std::function<void(QWidget&)> drive)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this, name, drive = std::move(drive)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal->objectName() != name)
                return;
            // Stopped first, or the timer could call `drive` again if it runs an event loop while
            // the dialog is still open.
            poll_.stop();
            drive(*modal);
        });
        poll_.start(10);
    }

private:
    QTimer poll_;
};

// Fields are found by object name, so 1022 means a line edit called "id1022"; the dialog must have
// it, as the result is not checked for null.
void Type(QWidget& dialog, int id, const QString& text)
{
    dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id))->setText(text);
}

void Press(QWidget& dialog, int id) { dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(id))->click(); }

// x and y give the corner with the smallest coordinates. The tests use negative y because the
// drawing lies below the origin.
CShape* AddSquare(float x, float y, float side)
{
    qm::Path path;
    path.AddRectangle({x, y, side, side});
    auto* shape = new CShape(path);
    g_ShapeList->AddTail(shape);
    return shape;
}

// The square spans 10 to 30 and -50 to -30, so its centre is (20, -40). Moving that to the origin
// shifts it by (-20, 40) and puts the corner at (-10, -10), as one undo step.
TEST(ProgramDialogs, SpaceMovesTheSelectionThroughTheMoveDialog)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CTesselView* view = run.Frame().findChild<CTesselView*>();
    ASSERT_NE(view, nullptr);
    CShape* square = AddSquare(10, -50, 20);
    g_Selection->Select(square);
    int opened = 0;
    WhenModal move(QStringLiteral("dlg203"), [&](QWidget& dialog) {
        ++opened;
        Type(dialog, 1022, QStringLiteral("0"));
        Type(dialog, 1025, QStringLiteral("0"));
        Press(dialog, 1001); // Apply, the centre on the origin
        dialog.close();
    });
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // sendEvent returns after the dialog has closed, so the results can be checked at once.
    QApplication::sendEvent(view, &space);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(square->GetBoundsF(), (qm::RectF{-10, -10, 20, 20}));
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
}

TEST(ProgramDialogs, ArrayOutputMovesTheDrawingOnTheTable)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    AddSquare(10, -60, 100);
    g_SysConfig.WorkBench.RangeX = 900;
    g_SysConfig.WorkBench.RangeY = 600;
    // Enables the command now that there is a shape; trigger() does nothing on a disabled action.
    run.Frame().UpdateCommandUi();
    QAction* command = run.Frame().Commands().Action(32811);
    ASSERT_TRUE(command->isEnabled());
    // Two columns of 100 with a gap of 10 make the 210, so the left edge lands at 450 - 105 = 345
    // and y at -300 - 50 = -350. The bounds stay 100 wide because the drawing itself still holds
    // one square.
    WhenModal output(QStringLiteral("dlg184"), [](QWidget& dialog) {
        Type(dialog, 1114, QStringLiteral("2"));
        Type(dialog, 1019, QStringLiteral("10"));
        Press(dialog, 1); // runs the waiting move
    });
    command->trigger();
    EXPECT_EQ(g_ArrayParam.ArrayNumX, 2);
    EXPECT_EQ(g_ArrayParam.ArrayOffsetX, 10);
    // Total width 210 centred on 450; height 100 centred on -300.
    EXPECT_EQ(g_ShapeList->GetBoundsF(), (qm::RectF{345, -350, 100, 100}));
}

} // namespace
