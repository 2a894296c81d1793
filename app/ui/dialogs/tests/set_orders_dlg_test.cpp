/*
 * Drives CSetOrdersDlg through its numbered controls and checks what it does to a drawing held by
 * a fake host. A test fills the host's document and layer colours where it needs shapes, makes the
 * dialog on the heap over that host and a marked language table, then clicks and closes. The
 * result is read back from the host, as a string of shape names in document order and as counts of
 * its calls. Flush must run before a test checks that the dialog has deleted itself.
 */
#include "dialogs/set_orders_dlg.h"

#include "dialog_keys.h"
#include "dialog_testing/dialog_driver.h"
#include "qm_test/temp_folder.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace qm::ui {
namespace {

class FakeHost : public SetOrdersHost {
public:
    ~FakeHost() override { document.DeleteAll(); }
    CShape* Add(const std::string& name, COLORREF colour)
    {
        auto* shape = new CShape;
        shape->StoreLayerColor(colour);
        names[shape] = name;
        document.AddTail(shape);
        return shape;
    }
    // Joins the names in list order, so one string shows a moved, lost or doubled shape at once.
    // names.at throws for a shape that did not come through Add.
    std::string Order() const
    {
        std::string text;
        for (POSITION p = document.GetHeadPosition(); p != nullptr;)
            text += names.at(CShapeList::GetNext(p));
        return text;
    }
    bool AllShown() const
    {
        for (POSITION p = document.GetHeadPosition(); p != nullptr;)
            if (CShapeList::GetNext(p)->IsShown() == 0)
                return false;
        return true;
    }

    CShapeList& Document() override { return document; }
    std::vector<COLORREF> LayerColoursInOutputOrder() override { return colours; }
    bool IsSelected(CShape* shape) override { return selection.count(shape) != 0; }
    void Select(CShape* shape) override { selection.insert(shape); }
    void DeselectAll() override { selection.clear(); }
    void InvalidateSelectionArea() override {}
    void InvalidateView() override {}
    void DocumentReordered() override { ++refreshes; }
    void SelectPickTool() override { ++pickTools; }

    CShapeList document;
    std::vector<COLORREF> colours;
    std::map<CShape*, std::string> names;
    std::set<CShape*> selection;
    int refreshes = 0;
    int pickTools = 0;
};

class SetOrdersDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::string> keys;
        for (const test::DialogKeys& d : test::AllDialogKeys())
            keys.insert(keys.end(), d.windowKeys.begin(), d.windowKeys.end());
        // In the marked file a key's text is "T:" plus the key, which tells a translated text from
        // a literal one. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(WriteMarkedLanguageFile(folder.File("marked.ini"), keys));
        ASSERT_TRUE(table.LoadFile(folder.File("marked.ini")));
    }
    QListWidget* List(CSetOrdersDlg& dlg, int id) { return dlg.Control<QListWidget>(id); }
    void SelectRow(CSetOrdersDlg& dlg, int id, int row)
    {
        // setSelected adds to the selection in a multi-selection list, so the old rows are cleared
        // first. The row must exist, as item() gives null beyond the end.
        List(dlg, id)->clearSelection();
        List(dlg, id)->item(row)->setSelected(true);
    }
    // processEvents alone leaves deleteLater requests pending when no event loop is running, so
    // they are sent explicitly.
    static void Flush()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    qm::test::TempFolder folder;
    CLanguageTable table;
    FakeHost host;
};

TEST_F(SetOrdersDlgTest, OrderedShapesLeadTheirLayersAfterEscape)
{
    host.Add("a", 1);
    host.Add("d", 2);
    host.Add("b", 1);
    host.Add("e", 2);
    host.Add("c", 1);
    host.colours = {1, 2};
    QPointer<CSetOrdersDlg> dlg = new CSetOrdersDlg(host, nullptr, &table);
    dlg->show();
    EXPECT_EQ(dlg->objectName(), QStringLiteral("dlg202"));
    DialogDriver driver(*dlg);
    SelectRow(*dlg, 1147, 2); // c
    driver.Click(1000);
    EXPECT_EQ(List(*dlg, 1148)->count(), 1);
    driver.Choose(1149, 1);
    EXPECT_EQ(dlg->CurrentPosition(), 1);
    SelectRow(*dlg, 1147, 1); // e
    driver.Click(1000);
    driver.Click(1001); // d
    driver.Choose(1149, 0); // the first layer keeps its arrangement
    EXPECT_EQ(List(*dlg, 1148)->count(), 1);
    EXPECT_EQ(List(*dlg, 1147)->count(), 2);
    driver.PressEnter();
    EXPECT_TRUE(dlg->isVisible());
    driver.PressEscape();
    // Layer 1 held a, b, c and c was picked, giving c, a, b. Layer 2 held d, e and e was picked
    // before d. Together "adbec" becomes "cabed".
    EXPECT_EQ(host.Order(), "cabed");
    EXPECT_EQ(host.refreshes, 1);
    Flush();
    EXPECT_EQ(host.pickTools, 1);
    EXPECT_TRUE(dlg.isNull());
}

TEST_F(SetOrdersDlgTest, TranslatedTextsAndNoLayerInUse)
{
    QPointer<CSetOrdersDlg> dlg = new CSetOrdersDlg(host, nullptr, &table);
    dlg->show();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("T:SetOrders"));
    for (QAbstractButton* button : dlg->findChildren<QAbstractButton*>())
        EXPECT_TRUE(button->text().startsWith(QStringLiteral("T:")) || button->text() == QStringLiteral(">") ||
                    button->text() == QStringLiteral(">>"))
            << button->text().toStdString();
    DialogDriver driver(*dlg);
    // The document is empty and there are no layer colours, so these clicks must cope with empty
    // lists.
    driver.Click(1000);
    driver.Click(1005);
    driver.PressEscape();
    Flush();
    EXPECT_TRUE(dlg.isNull());
    EXPECT_EQ(host.Order(), "");
}

TEST_F(SetOrdersDlgTest, ViewSelectionSyncsWithoutEchoAndAToolSwitchShowsEverything)
{
    CShape* a = host.Add("a", 1);
    host.Add("b", 2);
    host.colours = {1, 2};
    QPointer<CSetOrdersDlg> dlg = new CSetOrdersDlg(host, nullptr, &table);
    dlg->show();
    host.selection.insert(a);
    dlg->SyncSelectionFromView();
    EXPECT_TRUE(List(*dlg, 1147)->item(0)->isSelected());
    EXPECT_EQ(host.selection.size(), 1u);
    dlg->Control<QCheckBox>(1021)->click();
    EXPECT_FALSE(host.AllShown());
    // Closing must show the hidden shapes again at once, before the deferred deletion runs.
    dlg->CloseForToolSwitch();
    EXPECT_TRUE(host.AllShown());
    EXPECT_EQ(host.refreshes, 0);
    Flush();
    EXPECT_TRUE(dlg.isNull());
    // Unlike Escape, a tool switch must not select the pick tool, which would replace the tool
    // just chosen.
    EXPECT_EQ(host.pickTools, 0);
    EXPECT_EQ(host.Order(), "ab");
}

} // namespace
} // namespace qm::ui
