/*
 * Drives the set-orders command inside a started main frame. The fixture fills the drawing with
 * three rectangles and offers helpers that open the dialog, send Escape and read the shape order
 * back as a string. The tests follow the command, the tool, the dialog and the selection as they
 * act on each other, and check when a new order reaches the drawing: Escape in the dialog commits
 * it, a tool switch or Escape in the view drops it. The dialog goes away by deferred deletion, so
 * tests wait with Settle before reading the result.
 */
#include "app_fixture.h"

#include "dialogs/set_orders_dlg.h"
#include "groups/select_shape.h"
#include "layers/layer_visible.h"
#include "services/document_hooks.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "view/tool_seam.h"
#include "view/tessel_view.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>

#include <map>
#include <string>

namespace {

using uitest::AppFolders;
using uitest::AppRun;
using uitest::WaitFor;

class SetOrdersCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.started);
        for (const char* name : {"a", "b", "c"}) {
            qm::Path path;
            path.AddRectangle(qm::RectF{0, 0, 10, 10});
            auto* shape = new CShape(path);
            // The colour decides the layer: a and b share one and c has its own, so the dialog has
            // two layers to offer, holding two shapes and one.
            shape->StoreLayerColor(name[0] == 'c' ? 0xFF0000 : 0x0000FF);
            names[shape] = name;
            g_ShapeList->AddTail(shape);
        }
        Frame().UpdateCommandUi();
    }

    CMainFrame& Frame() const { return run.Frame(); }
    CTesselView& View() const { return run.Frame().View(); }
    qm::ui::CSetOrdersDlg* Dialog() const { return View().findChild<qm::ui::CSetOrdersDlg*>(); }
    // Runs queued calls and deferred deletions until done holds.
    static bool Settle(const std::function<bool()>& done)
    {
        // Deferred deletions are sent explicitly, because Qt does not run them from a plain event
        // pump inside a test body; without this a dialog closed with deleteLater would stay alive
        // until the timeout.
        return WaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return done();
        }, 5000);
    }
    std::string Order() const
    {
        std::string text;
        // The loop has no step of its own: GetNext returns the shape at p and moves p on, to null
        // after the tail. For the untouched drawing the result is "abc".
        for (POSITION p = g_ShapeList->GetHeadPosition(); p != nullptr;)
            text += names.at(CShapeList::GetNext(p));
        return text;
    }
    // Opens the dialog through the command; the first layer holds a and b.
    qm::ui::CSetOrdersDlg* Open()
    {
        Frame().Commands().Action(32806)->trigger();
        qm::ui::CSetOrdersDlg* dialog = Dialog();
        // A count of 2 identifies the layer of a and b, since c is alone in its layer. The tests
        // rely on this when they take item 0 as a and item 1 as b.
        if (dialog != nullptr && dialog->Control<QListWidget>(1147)->count() != 2)
            dialog->Control<QComboBox>(1149)->activated(1); // the other layer came first
        return dialog;
    }

    static void PressEscape(QWidget* widget)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }

    AppFolders folders;
    // Must stay below folders, which it is built from; members are destroyed in reverse order, so
    // the program ends before its folders go.
    AppRun run{folders};
    std::map<CShape*, std::string> names;
};

TEST_F(SetOrdersCommandTest, TheCommandOpensTheDialogAndTheToolFollowsTheSelection)
{
    QAction* action = Frame().Commands().Action(32806);
    ASSERT_TRUE(action->isEnabled());
    // Hides the layers first, so that the check for 1 below can pass only if opening the dialog
    // turned the layer on again.
    LayerVisible.fill(0);
    qm::ui::CSetOrdersDlg* dialog = Open();
    if (g_ControlPanel != nullptr) { // the panel shows every layer again
        EXPECT_EQ(LayerVisible[0], 1);
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(View().currentToolId(), tools::TOOL_SET_ORDERS);
    Frame().UpdateCommandUi();
    EXPECT_TRUE(action->isChecked());
    action->trigger(); // the tool is current: nothing more
    EXPECT_EQ(View().findChildren<qm::ui::CSetOrdersDlg*>().size(), 1);

    QListWidget* pending = dialog->Control<QListWidget>(1147);
    ASSERT_EQ(pending->count(), 2);
    // The head is a, so after the sync the dialog's row 0 is selected and row 1 is not.
    g_Selection->Select(g_ShapeList->GetHead());
    View().Tools().Context().dialogs->syncSetOrdersDialog();
    EXPECT_TRUE(pending->item(0)->isSelected());
    EXPECT_FALSE(pending->item(1)->isSelected());
}

TEST_F(SetOrdersCommandTest, EscapeInTheDialogCommitsAndReturnsToPick)
{
    QPointer<qm::ui::CSetOrdersDlg> dialog = Open();
    ASSERT_FALSE(dialog.isNull());
    QListWidget* pending = dialog->Control<QListWidget>(1147);
    pending->item(1)->setSelected(true); // b
    // Takes b ahead of a in the new order, which is not in the drawing until the commit.
    dialog->Control<QPushButton>(1000)->click();
    PressEscape(dialog);
    ASSERT_TRUE(Settle([&] { return dialog.isNull() && View().currentToolId() == tools::TOOL_PICK; }));
    const std::string order = Order();
    // Compares positions rather than the whole string, so c may stand anywhere; the size check
    // shows that no shape was lost or doubled.
    EXPECT_LT(order.find('b'), order.find('a')) << order;
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(SetOrdersCommandTest, AToolSwitchOrTwoEscapesInTheViewCloseWithoutACommit)
{
    // Both rounds share one drawing, so the first must leave the order as it was for item 1 to be
    // b again in the second.
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape);
        const std::string before = Order();
        QPointer<qm::ui::CSetOrdersDlg> dialog = Open();
        ASSERT_FALSE(dialog.isNull());
        dialog->Control<QListWidget>(1147)->item(1)->setSelected(true);
        dialog->Control<QPushButton>(1000)->click();
        if (byEscape) {
            // With a shape selected, the first Escape is used up by clearing the selection and the
            // tool stays; the second one then returns to pick.
            g_Selection->Select(g_ShapeList->GetHead());
            PressEscape(&View()); // clears the selection
            EXPECT_EQ(View().currentToolId(), tools::TOOL_SET_ORDERS);
            PressEscape(&View());
        } else {
            Frame().Commands().Action(32776)->trigger();
        }
        EXPECT_EQ(View().currentToolId(), tools::TOOL_PICK);
        ASSERT_TRUE(Settle([&] { return dialog.isNull(); }));
        EXPECT_EQ(Order(), before);
    }
}

} // namespace
