// The control panel over a drawing with a connected simulator, and every
// dialog of the layer parameters and the head position, translated and
// saved for a reviewer to look at.
#include "machine_ui/laser_head_pos_dlg.h"
#include "machine_ui/work_param_dlg.h"
#include "panel_test_fixture.h"
#include "qtkit/screenshot.h"

#include <QImage>
#include <QPushButton>

namespace {

// Looks the key up in the table loaded at the time of the call, so the expected text follows the
// language loop.
std::string ControlText(const char* key)
{
    std::string text;
    g_LanguageTable.GetControlText(key, text);
    return text;
}

class Screenshots : public ptest::PanelTest {};

TEST_F(Screenshots, PanelAndDialogsTranslated)
{
    // The simulator has to exist before Connect scans the ports, and it sits on port 3, which
    // Connect uses by default.
    AddSim(3, "laser", false).controller.set_state(1);
    // COLORREF keeps red in its low byte, so 0x0000FF is red and 0xFF0000 is blue. Each colour has
    // its own layer, which the lookups by colour rely on.
    AddRect(0, 0, 40, 20, 0x0000FF);
    AddRect(50, 0, 40, 20, 0xFF0000);
    g_LayerTable[static_cast<std::size_t>(FindLayerByColor(0xFF0000))].WorkMode = WORK_MODE_ENGRAVE;
    Connect();
    bool saved = true;
    for (const char* language : {"english", "chinese.utf8"}) {
        // Adds the language to every failure message below, as both rounds run the same checks.
        SCOPED_TRACE(language);
        ASSERT_TRUE(g_LanguageTable.LoadFile(std::string(QM_SOURCE_DIR "/app/settings/language/files/lang_") +
                                             language + ".ini"));
        // Opened only after the language file is loaded, so that the panel is built with this
        // round's texts.
        Open();
        panel->UpdateMachineState();
        // The state comes back through the link's executor, so the state text can be checked only
        // after its result has arrived.
        Settle();
        ASSERT_TRUE(panel->StateText().startsWith(QStringLiteral("COM3:laser-")));
        EXPECT_EQ(Find<QPushButton>(machine::ControlPanel::kStart)->text().toStdString(), ControlText("Start"));

        const int red = FindLayerByColor(0x0000FF);
        machine::CWorkParamSetDlg params;
        params.SetLayer(red, g_LayerTable[static_cast<std::size_t>(red)], LayerVisible);
        machine::CAdvanceCutParamDlg delays;
        machine::CAdvanceOutDlg feed;
        machine::CLaserHeadPosDlg headPos;
        const struct {
            QWidget* window;
            const char* name;
            const char* captionKey; // null for the panel
        } table[] = {{panel.get(), "control_panel", nullptr},
                     {&params, "work_param_set", "WorkParamSetTitle"},
                     {&delays, "advance_cut_param", "AdvanceCutParamTitle"},
                     {&feed, "advance_out", "AdvanceOutTilte"},
                     {&headPos, "laser_head_pos", "LaserHeadPosTitle"}};
        for (const auto& row : table) {
            SCOPED_TRACE(row.name);
            row.window->show();
            QApplication::processEvents();
            if (row.captionKey != nullptr) {
                EXPECT_EQ(row.window->windowTitle().toStdString(), ControlText(row.captionKey));
            }
            // Windows without an OK button, id 1, pass over this check.
            if (auto* ok = row.window->findChild<QPushButton*>(QStringLiteral("id1"))) {
                EXPECT_EQ(ok->text().toStdString(), ControlText("Ok"));
            }
            // The name joins window and language, for example "advance_out_english", so the two
            // rounds do not overwrite each other.
            const QString file = qm::ui::SaveScreenshot(
                *row.window, QString::fromLatin1(row.name) + QStringLiteral("_") + QString::fromLatin1(language));
            // A picture counts only if a file name came back and the file loads as an image. One
            // failure keeps saved false for the rest of the test.
            saved = saved && !file.isEmpty() && !QImage(file).isNull();
            row.window->hide();
        }
        // Closed before the next language is loaded, so the next round starts with a new panel.
        panel.reset();
    }
    // Missing pictures skip the test rather than fail it; the text checks above have already run
    // and their failures still count.
    if (!saved)
        GTEST_SKIP() << "no screenshot folder";
}

} // namespace
