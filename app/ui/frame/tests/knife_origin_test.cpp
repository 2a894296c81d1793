// The control panel in the dock, and SetKnifeOrigin with its one modeless
// laser-head position dialog.
#include "app_fixture.h"

#include "frame/command_ids.h"
#include "machine_ui/control_panel.h"
#include "machine_ui/laser_head_pos_dlg.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "view/tessel_view.h"

#include <QAction>
#include <QDockWidget>
#include <QPushButton>
#include <QScrollArea>

namespace {

using uitest::AppFolders;
using uitest::AppRun;

// The classes carry no meta-object of their own: found by name.
template <typename T>
std::vector<T*> Named(QObject& root, const char* name)
{
    // The search can filter only by QWidget and object name, so the dynamic_cast drops widgets of
    // another class that share the name. The result is empty when nothing matches.
    std::vector<T*> found;
    for (QWidget* w : root.findChildren<QWidget*>(QString::fromLatin1(name)))
        if (auto* t = dynamic_cast<T*>(w))
            found.push_back(t);
    return found;
}

TEST(ControlDock, HoldsThePanelInAScrollArea)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    const auto panels = Named<machine::ControlPanel>(*run.Frame().Dock(), "dlg154");
    ASSERT_EQ(panels.size(), 1u);
    machine::ControlPanel* panel = panels.front();
    // The global has the type CControlPanelDlg*, so the panel is converted to that type before the
    // addresses are compared.
    EXPECT_EQ(g_ControlPanel, static_cast<CControlPanelDlg*>(panel));
    auto* scroll = run.Frame().Dock()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), panel);
    EXPECT_TRUE(panel->PollTimer().isActive());
    // Stopping must clear the global. The local panel pointer is not used after this point, since
    // the panel may be gone with the application.
    run.Stop();
    EXPECT_EQ(g_ControlPanel, nullptr);
}

TEST(KnifeOrigin, OneModelessDialogThatThePickToolEnds)
{
    AppFolders folders;
    AppRun run(folders);
    ASSERT_TRUE(run.started);
    CMainFrame& frame = run.Frame();
    QAction* action = frame.Commands().Action(cmd::kSetKnifeOrigin);
    frame.UpdateCommandUi();
    EXPECT_FALSE(action->isEnabled()); // an empty drawing
    qm::Path path;
    path.AddRectangle({10, 20, 100, 50});
    // The shape goes straight into the global list, so the command states are refreshed by hand
    // before the action can be expected to be enabled.
    g_ShapeList->AddTail(new CShape(path));
    frame.UpdateCommandUi();
    ASSERT_TRUE(action->isEnabled());

    action->trigger();
    EXPECT_EQ(frame.View().currentToolId(), tools::TOOL_SET_KNIFE_ORIGIN);
    const auto dialogs = Named<machine::CLaserHeadPosDlg>(frame, "dlg183");
    ASSERT_EQ(dialogs.size(), 1u);
    // A QPointer turns null when its object is deleted, which is how the test sees the dialog's
    // end without touching freed memory.
    QPointer<machine::CLaserHeadPosDlg> dialog = dialogs.front();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    action->trigger(); // shown again, not made again
    EXPECT_EQ(Named<machine::CLaserHeadPosDlg>(frame, "dlg183").size(), 1u);

    // Control 1 ends the dialog and also returns the view to the pick tool.
    dialog->Control<QPushButton>(1)->click();
    EXPECT_EQ(frame.View().currentToolId(), tools::TOOL_PICK);
    // Objects passed to deleteLater are destroyed only when their deferred delete event is
    // delivered. No event loop is running here, so it is delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    action->trigger(); // a new one after the last has gone
    ASSERT_EQ(Named<machine::CLaserHeadPosDlg>(frame, "dlg183").size(), 1u);
    // The pointer became null with the first dialog, so it is set to the new one before its end is
    // tested.
    dialog = Named<machine::CLaserHeadPosDlg>(frame, "dlg183").front();
    frame.View().SetCurrentTool(tools::TOOL_PAN); // a tool change ends it too
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
