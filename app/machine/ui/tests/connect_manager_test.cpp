// The connect manager offscreen, against simulators on terminals.
#include "machine_ui/connect_manager_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "../../connection/tests/connection_fixture.h"
#include "dialogs/dialog_runner.h"
#include "qtkit/screenshot.h"
#include "settings/settings_globals.h"

namespace {

// Reads the loaded language table, so expected texts come from the same source as the dialog's
// own.
std::string ControlText(const char* key)
{
    std::string text;
    g_LanguageTable.GetControlText(key, text);
    return text;
}

class ConnectManagerTest : public mtest::ConnectionTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the link is built on its connection.
        mtest::ConnectionTest::SetUp();
        g_LanguageTable.LoadFile(QM_SOURCE_DIR "/app/settings/language/files/lang_english.ini");
        link = std::make_unique<machine::MachineLink>(connection);
    }
    void TearDown() override
    {
        // Teardown runs against the order of use: the dialog works on the link and the link on the
        // connection, so each goes before what it depends on.
        dialog.reset();
        link.reset();
        // The table is global; without this the English texts would carry over into later tests.
        g_LanguageTable = CLanguageTable();
        mtest::ConnectionTest::TearDown();
    }

    // Simulators have to be added before this call if the first scan is to find them. The recorder
    // collects message boxes, so none blocks the test.
    void Open()
    {
        dialog = std::make_unique<machine::CConnectManagerDlg>(*link, nullptr, &recorder);
        dialog->SetStateChanged([this] { ++stateUpdates; });
        dialog->show();
        Settle();
    }
    // Lets the executor's results arrive.
    void Settle()
    {
        // Turns the event loop for up to 20 seconds. A timeout is recorded as a failure, but the
        // ASSERT only leaves this helper and the test itself goes on.
        QElapsedTimer timer;
        timer.start();
        while (dialog->Waiting() && timer.elapsed() < 20000)
            QTest::qWait(10);
        ASSERT_FALSE(dialog->Waiting());
    }
    QComboBox* List() const { return dialog->findChild<QComboBox*>(QStringLiteral("id1178")); }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < List()->count(); ++i)
            items << List()->itemText(i);
        return items;
    }
    // Selects by port number, as the index shifts when ports are added. For a port that is not
    // listed findData gives -1, which clears the selection.
    void Select(int port) { List()->setCurrentIndex(List()->findData(port)); }
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const auto& r : recorder.Requests())
            texts.push_back(r.text);
        return texts;
    }

    qm::ui::RecordingDialogRunner recorder;
    std::unique_ptr<machine::MachineLink> link;
    std::unique_ptr<machine::CConnectManagerDlg> dialog;
    int stateUpdates = 0;
};

TEST_F(ConnectManagerTest, OpeningConnectsAndStarsThePort)
{
    // Starts from a model other than the simulator's, so the later 323 can only have come from
    // connecting.
    g_SysConfig.CardType = 240;
    AddSim(4, "alpha").store.set_hardware_id(323);
    AddSim(6, "beta");
    Open();
    EXPECT_EQ(g_SysConfig.CardType, 323);
    // The star marks the connected port. COM6 has no name yet, because only COM4 was connected.
    EXPECT_EQ(Items(), (QStringList{"COM4:alpha *", "COM6:"}));
    EXPECT_EQ(List()->currentIndex(), 0);
    EXPECT_NE(List()->itemData(1, Qt::ToolTipRole).toString().indexOf("COM6"), -1);
    EXPECT_TRUE(recorder.Requests().empty());
    EXPECT_EQ(stateUpdates, 1);
}

TEST_F(ConnectManagerTest, ConnectMovesTheStarAndDisconnectKeepsTheSelection)
{
    AddSim(4, "alpha");
    AddSim(6, "beta");
    Open();
    Select(6);
    dialog->OnConnect();
    Settle();
    // COM4 loses its star but keeps the name learned on opening.
    EXPECT_EQ(Items(), (QStringList{"COM4:alpha", "COM6:beta *"}));
    EXPECT_EQ(List()->currentData().toInt(), 6);
    dialog->OnDisconnect();
    Settle();
    EXPECT_EQ(Items(), (QStringList{"COM4:alpha", "COM6:beta"}));
    EXPECT_EQ(List()->currentData().toInt(), 6);
    EXPECT_FALSE(connection.IsControllerConnected());

    // A rescan that adds COM2 in front keeps COM6 selected.
    AddMute(2);
    // The scan runs on the link's executor like other work on the connection. Drain waits for it,
    // so FillPortList sees the new port.
    link->Executor().Post(machine::TaskKind::Short, [this] { connection.ScanComPorts(); });
    link->Executor().Drain();
    dialog->FillPortList();
    EXPECT_EQ(List()->count(), 3);
    // COM6 has moved from index 1 to index 2, so keeping the old index would have selected COM4.
    EXPECT_EQ(List()->currentData().toInt(), 6);
    EXPECT_TRUE(recorder.Requests().empty());
}

TEST_F(ConnectManagerTest, FindDeviceNamesAnsweringPortsOrSaysConnectFailed)
{
    // A mute port appears in the scan but does not answer.
    AddMute(3);
    Open();
    EXPECT_EQ(Items(), QStringList{"COM3:"});
    ASSERT_EQ(recorder.Requests().size(), 0u); // opening shows no failure
    // Unlike opening, a search the user asks for reports that nothing answered.
    dialog->OnFindDevice();
    Settle();
    ASSERT_EQ(recorder.Requests().size(), 1u);
    std::string failed;
    g_LanguageTable.GetControlText("ConnectFailed", failed);
    EXPECT_EQ(recorder.Requests()[0].text, QString::fromStdString(failed));

    AddSim(5, "gamma");
    // Drops the first message, so the last check covers the second search alone.
    recorder.Clear();
    dialog->OnFindDevice();
    Settle();
    EXPECT_EQ(Items(), (QStringList{"COM3:", "COM5:gamma *"}));
    EXPECT_TRUE(recorder.Requests().empty());
}

TEST_F(ConnectManagerTest, RejectedModelShowsOnlyCardTypeErr)
{
    g_SysConfig.CardType = 240;
    auto& sim = AddSim(4, "alpha");
    // Model 250 is refused: the name is still learned, but the port gets no star and CardType
    // stays at 240.
    sim.store.set_hardware_id(250);
    Open();
    EXPECT_EQ(g_SysConfig.CardType, 240);
    // Exactly one message means that the general connect failure is not shown on top of the model
    // error.
    ASSERT_EQ(recorder.Requests().size(), 1u);
    EXPECT_EQ(recorder.Requests()[0].kind, qm::ui::RecordingDialogRunner::Kind::Error);
    EXPECT_EQ(recorder.Requests()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(recorder.Requests()[0].parent, nullptr);
    EXPECT_EQ(Items(), QStringList{"COM4:alpha"});
}

TEST_F(ConnectManagerTest, Screenshot)
{
    AddSim(4, "alpha");
    AddMute(6);
    Open();
    const QString file = qm::ui::SaveScreenshot(*dialog, QStringLiteral("connect_manager"));
    // Skipping leaves the test at once, so the checks of name, title and button text below run
    // only when a picture was saved.
    if (file.isEmpty())
        GTEST_SKIP() << "no screenshot folder";
    EXPECT_FALSE(QImage(file).isNull());
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dlg213"));
    EXPECT_EQ(dialog->windowTitle().toStdString(), ControlText("ConnectManager"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("id1062"))->text().toStdString(),
              ControlText("FindDevice"));
}

} // namespace
