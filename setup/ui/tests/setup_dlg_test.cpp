/*
 * Drives setup's dialogs and the icon reader through their public interface. Each test builds its
 * own SetupFixture, which supplies the setup folder and the environment, and finds the controls by
 * object name. Recorders take the place of the folder prompt and the message box, so clicks that
 * would wait for a user return at once. The about box has no recorder and is closed by a polling
 * timer, while the scan dialog closes itself.
 */
#include "setup_ui/icon_images.h"
#include "setup_ui/scan_hardware_dlg.h"
#include "setup_ui/setup_dlg.h"

#include "setup/install_sequence.h"
#include "setup/setup_texts.h"

#include "qtkit/folder_prompt.h"
#include "qtkit/message_box.h"
#include "qtkit/screenshot.h"
#include "setup_test/setup_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using qm::setup::test::SetupFixture;
namespace fs = std::filesystem;

// A missing combo box gives an empty list, so the comparison in the test fails without a null
// access.
QStringList Items(const CSetupDlg& dlg, const char* id)
{
    QStringList items;
    auto* combo = dlg.findChild<QComboBox*>(QString::fromLatin1(id));
    for (int i = 0; combo != nullptr && i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QString PathEdit(const CSetupDlg& dlg) { return dlg.findChild<QLineEdit*>(QStringLiteral("idc1001"))->text(); }

// The name Setup takes from the syscfg.ini beside it.
std::string VersionFrom(const SetupFixture& f, const std::string& ini)
{
    qm::setup::test::WriteFile(f.setup / "syscfg.ini", ini);
    // Starts from the default because GetVersionName leaves the name alone when it finds no
    // Version key: "[Other]" still gives "Quillmark".
    std::string name = qm::setup::kDefaultVersionName;
    qm::setup::GetVersionName(f.SetupFolder() + "syscfg.ini", name);
    return name;
}

// The key is case-sensitive, so "version=Acme" falls back to the default, whereas an empty
// "Version=" is a real, empty name and leaves the bare base folder as the path. The name "../x"
// stays in the item texts but adds nothing to the path.
TEST(SetupDlg, ChoicesFollowTheVersionName)
{
    SetupFixture f;
    const QString base = QString::fromStdString(f.env.dataHome + "/");
    struct Case {
        std::string ini;
        QString name;
        QString path;
    } cases[] = {
        {"[BaseInfo]\nVersion=Acme\n", "Acme", base + "Acme"},
        {"[BaseInfo]\nversion=Acme\n", "Quillmark", base + "Quillmark"},
        {"[Other]\n", "Quillmark", base + "Quillmark"},
        {"[BaseInfo]\nVersion=\n", "", base},
        {"[BaseInfo]\nVersion=\xD6\xD0\xCE\xC4\n", QString::fromUtf8("中文"), base + QString::fromUtf8("中文")},
        {"[BaseInfo]\nVersion=../x\n", "../x", base},
    };
    for (const Case& c : cases) {
        CSetupDlg dlg(f.SetupFolder(), VersionFrom(f, c.ini), f.env);
        EXPECT_EQ(Items(dlg, "idc1003"), (QStringList{c.name, "CorelDraw_" + c.name, "AutoCAD_" + c.name})) << c.ini;
        EXPECT_EQ(Items(dlg, "idc1000"), (QStringList{c.name + " [chinese]", c.name + " [english]"}));
        EXPECT_EQ(dlg.findChild<QComboBox*>("idc1003")->currentIndex(), 0);
        EXPECT_EQ(dlg.findChild<QComboBox*>("idc1000")->currentIndex(), 1);
        EXPECT_EQ(PathEdit(dlg), c.path) << c.ini;
    }
    EXPECT_EQ(CSetupDlg(f.SetupFolder(), "Acme", f.env).windowTitle(), "[Welcome to use]");
    EXPECT_EQ(CSetupDlg(f.SetupFolder(), "Acme", f.env).AboutAction()->text(), QString::fromUtf8("关于 Setup(&A)..."));
}

TEST(SetupDlg, FolderPickGivesOneSeparatorAndCancelChangesNothing)
{
    SetupFixture f;
    CSetupDlg dlg(f.SetupFolder(), "Acme", f.env);
    // Answers folder prompts from its queue while it lives; the third click below finds the queue
    // empty and counts as a cancel.
    qm::ui::FolderPromptRecorder prompts;
    auto* browse = dlg.findChild<QPushButton*>("idc1002");
    prompts.QueueAnswer(QStringLiteral("/tmp/x"));
    browse->click();
    EXPECT_EQ(PathEdit(dlg), "/tmp/x/Acme");
    prompts.QueueAnswer(QStringLiteral("/tmp/y/"));
    browse->click();
    EXPECT_EQ(PathEdit(dlg), "/tmp/y/Acme");
    EXPECT_EQ(dlg.InstallBaseFolder(), "/tmp/y/");
    browse->click(); // cancelled
    EXPECT_EQ(PathEdit(dlg), "/tmp/y/Acme");
    ASSERT_EQ(prompts.Requests().size(), 3u);
    EXPECT_EQ(prompts.Requests()[0].title, " ");
    EXPECT_TRUE(prompts.Requests()[0].initialFolder.isEmpty());
}

TEST(SetupDlg, AboutActionOpensTheAboutBox)
{
    SetupFixture f;
    CSetupDlg dlg(f.SetupFolder(), "Acme", f.env);
    QString seen;
    // trigger() blocks in the about box's exec(), so the box must be accepted from inside that
    // nested event loop. Without this timer the test would hang.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != &dlg) {
            seen = modal->objectName();
            if (auto* box = qobject_cast<QDialog*>(modal))
                box->accept();
        }
    });
    poll.start(20);
    dlg.AboutAction()->trigger();
    EXPECT_EQ(seen, "setupAboutDlg");
    EXPECT_TRUE(dlg.actions().contains(dlg.AboutAction()));
}

TEST(SetupDlg, InstallRunsTheSequenceShowsTheReportAndCloses)
{
    SetupFixture f;
    CSetupDlg dlg(f.SetupFolder(), "Acme", f.env);
    qm::ui::MessageRecorder messages;
    dlg.show();
    // click() returns only when OnOK does, so the clock covers the whole installation and its
    // closing message.
    QElapsedTimer clock;
    clock.start();
    dlg.findChild<QPushButton*>("idc1")->click();
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_TRUE(dlg.LastReport());
    EXPECT_TRUE(dlg.LastReport()->Succeeded()) << dlg.LastReport()->FinalText();
    EXPECT_TRUE(fs::exists(f.env.dataHome + "/Acme/Quillmark"));
    // One request means the final report was the only message; no step raised another.
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_TRUE(messages.Requests()[0].text.startsWith("[Finish]!"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(f.runner.Ran("udevadm"));
}

// An empty version name leaves the base folder itself in the path field, which the sequence
// refuses. The report is then stopped with no more than one step, the one case where OnOK does not
// accept the dialog.
TEST(SetupDlg, RefusedFolderKeepsTheDialogOpen)
{
    SetupFixture f;
    CSetupDlg dlg(f.SetupFolder(), "", f.env); // the base folder itself
    qm::ui::MessageRecorder messages;
    dlg.show();
    dlg.findChild<QPushButton*>("idc1")->click();
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_TRUE(messages.Requests()[0].text.startsWith("[Install stopped]!"));
    EXPECT_TRUE(dlg.isVisible());
}

// The rescan function returns nothing, so the dialog cannot tell the two rounds apart and must
// close as accepted in both.
TEST(ScanHardwareDlg, ClosesItselfWhetherTheRescanWorksOrNot)
{
    for (bool works : {true, false}) {
        int calls = 0;
        CScanHardwareDlg dlg([&] {
            ++calls;
            if (!works)
                return; // nothing to rescan
        });
        EXPECT_EQ(dlg.windowTitle(), "[Device manager]");
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_LT(clock.elapsed(), 1000);
        // Qt's default coarse timer may fire up to 5% early, so a 100 ms interval can end at 95
        // ms; 90 leaves room for that.
        EXPECT_GE(clock.elapsed(), 90);
        EXPECT_EQ(calls, 1);
    }
}

TEST(IconImages, EveryImageOfAnIconFileBecomesAPng)
{
    SetupFixture f;
    const std::string ico = f.Root() + "/two.ico";
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(QString::fromStdString(ico), "ICO"));
    const auto images = qm::setup::IconImages(ico);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].size, 16);
    // A PNG file begins with the byte 0x89 followed by the letters "PNG", hence the offset of 1.
    EXPECT_EQ(images[0].png.substr(1, 3), "PNG");
    EXPECT_TRUE(qm::setup::IconImages(f.Root() + "/none.ico").empty());
}

TEST(SetupScreens, BothDialogs)
{
    SetupFixture f;
    CSetupDlg dlg(f.SetupFolder(), "Acme", f.env);
    dlg.show();
    QApplication::processEvents();
    EXPECT_FALSE(qm::ui::SaveScreenshot(dlg, QStringLiteral("setup_dialog")).isEmpty());
    // An empty function is allowed: OnTimer skips it, should the timer fire while events are
    // processed.
    CScanHardwareDlg scan({});
    scan.show();
    QApplication::processEvents();
    EXPECT_FALSE(qm::ui::SaveScreenshot(scan, QStringLiteral("setup_scan_hardware")).isEmpty());
}

} // namespace
