// The clip box's click through the program's connection to a simulated
// controller on a pseudo-terminal.
#include "connection_fixture.h"

#include "checks/clip_box_dlg.h"
#include "dialog_testing/dialog_driver.h"
#include "machine/link_executor.h"

namespace {

using ClipBoxOnTheSimulator = mtest::ConnectionTest;

// Follows one click from the dialog through the link and the executor to the simulated
// controller's own record of edge traces.
TEST_F(ClipBoxOnTheSimulator, ClipBoxTracesTheClipBoxOnce)
{
    mtest::SimDevice& sim = AddSim(3);
    machine::DirectPoster poster;
    machine::LinkExecutor executor(poster);
    qm::ui::ConnectionClipBoxLink link(connection, executor);
    CLanguageTable table;
    SoftConfig config;
    qm::ui::CClipBoxDlg dialog(config, link, nullptr, &table);
    dialog.show();
    qm::ui::DialogDriver driver(dialog);

    // The executor is drained after this click too; otherwise a move posted by mistake could still
    // be waiting and the zero below would prove nothing.
    driver.Click(1); // not connected yet
    executor.Drain();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(sim.machine->state().edge.traces, 0);

    // The port number has to match the one given to AddSim above.
    ASSERT_EQ(connection.ConnectControllerPort(3).code, 0);
    driver.Click(1);
    executor.Drain();
    EXPECT_EQ(driver.Result(), QDialog::Accepted);
    const sim::SimEdge edge = sim.machine->state().edge;
    EXPECT_EQ(edge.traces, 1);
    // The link's flag 1 arrives as the clip mark, followed by mode 0 and four zero values.
    EXPECT_TRUE(edge.clip);
    EXPECT_EQ(edge.mode, 0);
    EXPECT_EQ(edge.values, (std::array<float, 4>{0, 0, 0, 0}));
}

} // namespace
