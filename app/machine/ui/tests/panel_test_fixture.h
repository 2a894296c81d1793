// The control panel and its dialogs offscreen against a simulated
// controller on a terminal, over a document with layers; dialogs the panel
// opens are answered by a scripted factory.
#pragma once

#include "machine_ui/control_panel.h"

#include "../../connection/tests/connection_fixture.h"
#include "../../panel/tests/panel_document.h"
#include "groups/select_shape.h"
#include "language/language_table.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "layers/layer_visible.h"
#include "qtkit/message_box.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <functional>

namespace ptest {

// Answers each modal dialog with a script; counts the other entries.
class FakeDialogs : public machine::PanelDialogs {
public:
    int RunModal(QDialog& dialog) override
    {
        dialog.show();
        QApplication::processEvents();
        ++modals;
        // The script stays installed and answers every later dialog as well; without one the
        // dialog counts as cancelled.
        const int result = script ? script(dialog) : QDialog::Rejected;
        dialog.hide();
        return result;
    }
    bool ClipBox(QWidget*) override
    {
        ++clipBoxes;
        // Runs before the answer is read, so the callback can still change clipBoxAvailable for
        // this very call.
        if (onClipBox)
            onClipBox();
        return clipBoxAvailable;
    }
    bool FileManager(QWidget*) override
    {
        ++fileManagers;
        return true;
    }

    std::function<int(QDialog&)> script;
    std::function<void()> onClipBox;
    bool clipBoxAvailable = true;
    int modals = 0;
    int clipBoxes = 0;
    int fileManagers = 0;
};

using panel_test::ResetModel;

class PanelTest : public mtest::ConnectionTest {
protected:
    void SetUp() override
    {
        // The base comes first because the link below is built on its connection; TearDown takes
        // things down in the opposite order.
        mtest::ConnectionTest::SetUp();
        drawing = std::make_unique<panel_test::PanelDocument>();
        // The real English texts, not marked keys, so tests on this fixture see the captions a
        // user would see.
        g_LanguageTable.LoadFile(QM_SOURCE_DIR "/app/settings/language/files/lang_english.ini");
        link = std::make_unique<machine::MachineLink>(connection);
    }
    void TearDown() override
    {
        // The panel works on the link and the link on the connection, so each is destroyed before
        // what it uses.
        panel.reset();
        link.reset();
        drawing.reset();
        // The table is global; emptying it keeps these texts out of later tests.
        g_LanguageTable = CLanguageTable();
        mtest::ConnectionTest::TearDown();
    }
    void Open()
    {
        panel = std::make_unique<machine::ControlPanel>(*link, dialogs, nullptr, false);
        panel->resize(300, 700);
        panel->show();
        QApplication::processEvents();
    }
    void Connect(int port = 3)
    {
        // The simulated controller must have been added on this port beforehand, as with AddSim(3,
        // ...) for the default. A code of 0 means connected.
        connection.ScanComPorts();
        ASSERT_EQ(connection.ConnectControllerPort(static_cast<std::uint8_t>(port)).code, 0);
    }
    // Lets every posted link call run and its result arrive.
    void Settle()
    {
        // Drain runs the posted calls and processEvents delivers their results, which may post
        // further calls. Three rounds cover a chain of three such steps.
        for (int i = 0; i < 3; ++i) {
            link->Executor().Drain();
            QApplication::processEvents();
        }
    }
    CShape* AddRect(float x, float y, float w, float h, qm::COLORREF color)
    {
        return drawing->AddRect(x, y, w, h, color);
    }
    template <typename T>
    T* Find(int id) const
    {
        // Controls are found by object name, so id 1 is looked up as "id1". The result is null
        // when there is no such child or it is not a T.
        return panel->findChild<T*>(QStringLiteral("id%1").arg(id));
    }
    std::vector<QString> Messages() const
    {
        std::vector<QString> texts;
        for (const auto& r : recorder.Requests())
            texts.push_back(r.text);
        return texts;
    }

    qm::ui::MessageRecorder recorder;
    std::unique_ptr<panel_test::PanelDocument> drawing;
    FakeDialogs dialogs;
    std::unique_ptr<machine::MachineLink> link;
    std::unique_ptr<machine::ControlPanel> panel;
};

} // namespace ptest
