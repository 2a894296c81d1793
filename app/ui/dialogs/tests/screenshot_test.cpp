// The open dialog and the set-orders dialog in English and Chinese, saved
// for a reviewer to look at.
#include "dialogs/file_dialog_ex.h"
#include "dialogs/set_orders_dlg.h"

#include "qm_test/temp_folder.h"
#include "dialog_testing/dialog_screenshots.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fstream>

namespace qm::ui {
namespace {

// Waits without sleeping: events are processed all the while, so that painting, folder listing and
// preview loading can go on.
void Pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A minimal host for the set-orders dialog: a document of six shapes in two alternating layer
// colours, with selection and redraw requests ignored. It owns the shapes and deletes them in its
// destructor.
class SampleHost : public SetOrdersHost {
public:
    SampleHost()
    {
        for (int i = 0; i < 6; ++i) {
            auto* shape = new CShape;
            shape->StoreLayerColor(i % 2 == 0 ? 0x0000FF : 0xFF0000);
            document.AddTail(shape);
        }
    }
    ~SampleHost() override { document.DeleteAll(); }
    CShapeList& Document() override { return document; }
    // The same two colours that the constructor hands out, so each listed layer has three shapes.
    std::vector<COLORREF> LayerColoursInOutputOrder() override { return {0x0000FF, 0xFF0000}; }
    bool IsSelected(CShape*) override { return false; }
    void Select(CShape*) override {}
    void DeselectAll() override {}
    void InvalidateSelectionArea() override {}
    void InvalidateView() override {}
    void DocumentReordered() override {}
    void SelectPickTool() override {}
    CShapeList document;
};

TEST(Screenshots, OpenAndSetOrdersDialogsInEnglishAndChinese)
{
    ForEachScreenshotLanguage(QM_LANGUAGE_DIR, [](const CLanguageTable& table, int, const char* name) {
        qm::test::TempFolder folder;
        // The content does not matter, because the reader below supplies a fixed triangle whatever
        // the file holds.
        std::ofstream(folder.File("drawing.plt")) << "x";
        std::int32_t ifPreview = 1;
        PreviewReaders readers;
        readers.other = [](const std::filesystem::path&, CShapeList& list) {
            Path path;
            path.AddLine(0, 0, 200, 0);
            path.AddLine(200, 0, 200, 60);
            path.AddLine(200, 60, 0, 0);
            list.AddTail(new CShape(path));
            return true;
        };
        // One reader serves both roles, so the preview is the same whichever of them the dialog
        // calls.
        readers.project = readers.other;
        {
            CFileDialogEx dialog("Drawings|*.plt||", ifPreview, nullptr, &table, readers);
            dialog.setDirectory(QString::fromStdString(folder.Path().string()));
            dialog.resize(760, 640);
            dialog.show();
            // Gives the folder listing time to arrive before the file is selected; the longer
            // pause after it is for the preview.
            Pause(300);
            dialog.selectFile(QString::fromStdString(folder.File("drawing.plt")));
            Pause(500);
            SaveCheckedScreenshot(dialog, QStringLiteral("open_dialog"), name);
            dialog.reject();
        }
        SampleHost host;
        // Allocated on the heap and not deleted here; it keeps using the host, which is local to
        // this callback.
        auto* orders = new CSetOrdersDlg(host, nullptr, &table);
        orders->show();
        Pause(200);
        SaveCheckedScreenshot(*orders, QStringLiteral("set_orders"), name);
        orders->CloseForToolSwitch();
        // Carries out pending deferred deletions now, while the host is still alive, and before
        // the next language starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

} // namespace
} // namespace qm::ui
