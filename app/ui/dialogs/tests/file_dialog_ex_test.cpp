/*
 * Tests the open dialog with its preview pane, from drawing a shape list to handing the loaded
 * list to the import. The fixture supplies a temporary folder and counting readers, and its
 * helpers select an entry and press OK as a user would. Loads finish in the background, so the
 * tests pump events until a condition holds before they look at the result. A list that comes out
 * of TakeChoice belongs to the caller, who must delete both the shapes and the list.
 */
#include "dialogs/file_dialog_ex.h"

#include "dialogs/preview_wnd.h"
#include "document/tessel_doc.h"
#include "qm_test/temp_folder.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "settings/settings_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>

namespace qm::ui {
namespace {

// Keeps the event loop running while it polls, because timers and finished loads are delivered
// there. The condition is tested before the clock, and false means that time ran out. With a
// condition that is never true it serves as a fixed pause.
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The shape is allocated here and freed by DeleteAll on the list that takes it, so each test that
// builds a list must call that before it ends.
CShape* Line(float x1, float y1, float x2, float y2)
{
    Path path;
    path.AddLine(x1, y1, x2, y2);
    return new CShape(path);
}

// The columns of the picture that hold any drawn pixel.
std::pair<int, int> DrawnColumns(const QImage& picture)
{
    // Both stay at -1 for a picture with nothing drawn.
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qAlpha(picture.pixel(x, y)) != 0) {
                if (first < 0)
                    first = x;
                // Columns are visited from left to right, so the latest hit is the rightmost; one
                // drawn pixel settles a column.
                last = x;
                break;
            }
    return {first, last};
}

TEST(PreviewPane, AWideDrawingFillsThePaneWidthWithEqualMargins)
{
    CShapeList list;
    list.AddTail(Line(0, 0, 200, 0));
    list.AddTail(Line(0, 10, 200, 10));
    const QImage picture = RenderPreview(list, list.GetBoundsF(), QSize(300, 200));
    ASSERT_FALSE(picture.isNull());
    const auto [first, last] = DrawnColumns(picture);
    // Five free columns on each side of 300 leave columns 5 to 294 for the drawing. The tolerance
    // of 1 allows for pen width and rounding.
    EXPECT_NEAR(first, 5, 1);
    EXPECT_NEAR(last, 294, 1);
    EXPECT_TRUE(RenderPreview(list, list.GetBoundsF(), QSize(8, 8)).isNull());
    // A line from a point to itself has bounds of zero width and height, which must still give a
    // picture and not break the scaling.
    CShapeList point;
    point.AddTail(Line(3, 3, 3, 3));
    EXPECT_FALSE(RenderPreview(point, point.GetBoundsF(), QSize(300, 200)).isNull());
    list.DeleteAll();
    point.DeleteAll();
}

TEST(PreviewPane, ARenderToldToStopGivesUpInsideALargeShape)
{
    Path zigzag;
    // All segments go into one shape, so a renderer that asked just once per shape would fail the
    // last count below.
    for (int i = 0; i < 20000; ++i)
        zigzag.AddLine(static_cast<float>(i), 0, static_cast<float>(i) + 0.5f, 100);
    CShapeList list;
    list.AddTail(new CShape(zigzag));
    int asks = 0;
    // The callback says stop at its first call, so the picture is null and the count stays at 1.
    EXPECT_TRUE(RenderPreview(list, list.GetBoundsF(), QSize(300, 200), [&] { return ++asks > 0; }).isNull());
    EXPECT_EQ(asks, 1);
    asks = 0;
    // The count never drops below 0, so this callback lets the drawing finish and merely counts
    // how often it is asked.
    EXPECT_FALSE(RenderPreview(list, list.GetBoundsF(), QSize(300, 200), [&] { return ++asks < 0; }).isNull());
    EXPECT_GT(asks, 1);
    list.DeleteAll();
}

// Fixture whose reader runs off the test's thread: it can block on the latch while the test goes
// on pumping events. That is why loads is atomic, and why hold has to be set before a file is
// selected.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.plt", "b.plt"})
            std::ofstream(folder.File(name)) << "x";
        // Two files and this folder make the three rows that Select waits for.
        std::filesystem::create_directory(folder.Path() / "sub");
        // The project reader always fails, so shapes in these tests can come only from the
        // counting reader below.
        readers.project = [](const std::filesystem::path&, CShapeList&) { return false; };
        readers.other = [this](const std::filesystem::path& path, CShapeList& list) {
            ++loads;
            if (path.filename() == "a.plt" && hold)
                latch.wait();
            list.AddTail(Line(0, 0, 200, 10));
            return true;
        };
    }

    std::unique_ptr<CFileDialogEx> Open()
    {
        auto dialog = std::make_unique<CFileDialogEx>("Drawings|*.plt||", ifPreview, nullptr, &g_LanguageTable, readers);
        dialog->setDirectory(QString::fromStdString(folder.Path().string()));
        dialog->show();
        return dialog;
    }

    // As a click in the file list: the list's current entry moves.
    void Select(CFileDialogEx& dialog, const char* name)
    {
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(list, nullptr);
        auto* model = qobject_cast<QFileSystemModel*>(list->model());
        ASSERT_NE(model, nullptr);
        const QString path = QString::fromStdString(folder.File(name));
        // QFileSystemModel fills in the background, so the entry must be valid and the folder
        // listed before its index is used.
        ASSERT_TRUE(WaitFor([&] { return model->index(path).isValid() && model->rowCount(model->index(path).parent()) >= 3; }));
        QModelIndex index = model->index(path);
        if (auto* proxy = dialog.proxyModel())
            index = proxy->mapFromSource(index);
        dialog.selectFile(path); // the name field follows a click
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }

    // OK with the name field showing name, as after a click on it.
    static void Accept(CFileDialogEx& dialog, const char* name)
    {
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(name));
        // Calling accept by name works whatever its C++ access is, and the direct connection
        // completes it before returning, so TakeChoice can follow at once.
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    }

    qm::test::TempFolder folder;
    PreviewReaders readers;
    // The dialog starts its preview box from this value and writes the box state back, as the
    // tests see after OK.
    std::int32_t ifPreview = 1;
    std::atomic<int> loads{0};
    bool hold = false;
    std::promise<void> release;
    // Initialised from release, so it must stay declared after it. Once release is set, later
    // waits return at once.
    std::shared_future<void> latch = release.get_future().share();
};

TEST_F(FileDialogTest, OkHandsTheShapesOverWithTheirPath)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("dlg179")), dialog->PreviewBox().parentWidget());
    EXPECT_TRUE(dialog->PreviewBox().isChecked());
    Select(*dialog, "a.plt");
    ASSERT_TRUE(WaitFor([&] { return dialog->HasPreviewShapes(); }));
    EXPECT_TRUE(dialog->Pane().Valid());
    Accept(*dialog, "a.plt");
    std::optional<ImportChoice> choice = dialog->TakeChoice();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, folder.File("a.plt"));
    ASSERT_NE(choice->previewShapes, nullptr);
    EXPECT_EQ(choice->previewPath, choice->path);
    EXPECT_EQ(choice->previewShapes->GetCount(), 1u);
    // TakeChoice gave up ownership, so the shapes are deleted first and then the list object.
    choice->previewShapes->DeleteAll();
    delete choice->previewShapes;
    EXPECT_EQ(ifPreview, 1);
}

TEST_F(FileDialogTest, CancelAndOkWithTheBoxOffLeaveNoShapes)
{
    auto dialog = Open();
    Select(*dialog, "a.plt");
    ASSERT_TRUE(WaitFor([&] { return dialog->HasPreviewShapes(); }));
    dialog->reject();
    EXPECT_FALSE(dialog->HasPreviewShapes());
    EXPECT_FALSE(dialog->TakeChoice().has_value());

    // Cancelling left ifPreview at 1, so the second dialog opens with its box on and loads a
    // preview again.
    auto second = Open();
    Select(*second, "a.plt");
    ASSERT_TRUE(WaitFor([&] { return second->HasPreviewShapes(); }));
    second->PreviewBox().click();
    EXPECT_FALSE(second->Pane().Valid());
    Accept(*second, "a.plt");
    EXPECT_EQ(ifPreview, 0);
    const std::optional<ImportChoice> choice = second->TakeChoice();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->previewShapes, nullptr);
}

TEST_F(FileDialogTest, ATypedOtherNameTakesNoShapes)
{
    auto dialog = Open();
    Select(*dialog, "a.plt");
    ASSERT_TRUE(WaitFor([&] { return dialog->HasPreviewShapes(); }));
    // The preview holds a.plt but the name says b.plt; passing those shapes on would import the
    // wrong drawing.
    Accept(*dialog, "b.plt");
    const std::optional<ImportChoice> choice = dialog->TakeChoice();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, folder.File("b.plt"));
    EXPECT_EQ(choice->previewShapes, nullptr);
}

TEST_F(FileDialogTest, AFolderShowsTheFrameOnlyAndTheBoxTurnsThePreviewOn)
{
    ifPreview = 0;
    auto dialog = Open();
    EXPECT_FALSE(dialog->PreviewBox().isChecked());
    Select(*dialog, "a.plt");
    // A pause long enough for an unwanted load to show up in the counter.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(loads.load(), 0);
    // Turning the box on loads the entry that is already selected; no new selection is needed.
    dialog->PreviewBox().click();
    ASSERT_TRUE(WaitFor([&] { return dialog->HasPreviewShapes(); }));
    EXPECT_EQ(loads.load(), 1);
    dialog->PreviewBox().click();
    dialog->PreviewBox().click(); // on again: the list is kept, not reloaded
    EXPECT_TRUE(dialog->Pane().Valid());
    EXPECT_EQ(loads.load(), 1);
    Select(*dialog, "sub");
    ASSERT_TRUE(WaitFor([&] { return !dialog->HasPreviewShapes(); }));
    WaitFor([] { return false; }, 300);
    EXPECT_FALSE(dialog->Pane().Valid());
    EXPECT_EQ(loads.load(), 1);
    dialog->reject();
}

TEST_F(FileDialogTest, AHeldLoadBlocksNothingAndTheNextSelectionWins)
{
    hold = true;
    auto dialog = Open();
    Select(*dialog, "a.plt");
    // The count rises before the reader waits on the latch, so 1 means that the load of a.plt has
    // begun and is being held.
    ASSERT_TRUE(WaitFor([&] { return loads.load() == 1; }));
    bool fired = false;
    // The timer can fire only if the event loop is still turning while the load is held.
    QTimer::singleShot(10, [&] { fired = true; });
    ASSERT_TRUE(WaitFor([&] { return fired; }, 1000));
    Select(*dialog, "b.plt");
    WaitFor([] { return false; }, 250);
    // Frees the a.plt load after b.plt was selected; its late result must not replace the newer
    // one.
    release.set_value();
    ASSERT_TRUE(WaitFor([&] { return dialog->HasPreviewShapes(); }));
    EXPECT_EQ(dialog->PreviewPath(), folder.File("b.plt"));
    dialog->reject();
}

// Import's dialogs as the program runs them, but with the clicks scripted.
class ClickedImportDialogs final : public ImportDialogs {
public:
    explicit ClickedImportDialogs(std::function<std::optional<ImportChoice>()> choose) : choose_(std::move(choose)) {}
    std::optional<ImportChoice> ChooseFile(const std::string&) override { return choose_(); }
    bool AskDstOptions() override { return true; }
    bool AskDxfOptions() override { return true; }
    void AskPltUnit() override {}
    // Runs the job in place, so it is finished when the call returns and no wait dialog appears.
    void RunBehindWaitDialog(const std::function<void()>& job) override { job(); }

private:
    std::function<std::optional<ImportChoice>()> choose_;
};

TEST_F(FileDialogTest, ImportTakesThePreviewedShapesWithoutASecondRead)
{
    const std::filesystem::path sample = std::filesystem::path(QM_SAMPLES_DIR) / "plt" / "test.plt";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no sample " << sample;
    {
        // Works on a copy, because the file is emptied later on.
        std::ifstream in(sample, std::ios::binary);
        std::ofstream(folder.File("sample.plt"), std::ios::binary) << in.rdbuf();
    }
    ResetAllSettingsToDefaults();
    std::size_t previewed = 0;
    // Declared outside the block that holds the document, so the list outlives the import that
    // reads it through the choice's raw pointer.
    std::unique_ptr<CShapeList> owned; // the list the dialog handed over
    ClickedImportDialogs dialogs([&]() -> std::optional<ImportChoice> {
        CFileDialogEx dialog("Drawings|*.plt||", ifPreview, nullptr, &g_LanguageTable, DefaultPreviewReaders());
        dialog.setDirectory(QString::fromStdString(folder.Path().string()));
        dialog.show();
        Select(dialog, "sample.plt");
        if (!WaitFor([&] { return dialog.HasPreviewShapes(); }))
            return std::nullopt;
        Accept(dialog, "sample.plt");
        std::optional<ImportChoice> choice = dialog.TakeChoice();
        if (choice && choice->previewShapes != nullptr) {
            owned.reset(choice->previewShapes);
            previewed = owned->GetCount();
        }
        // Emptied: a second read would find nothing to import.
        std::ofstream(folder.File("sample.plt"), std::ios::trunc);
        return choice;
    });
    {
        CTesselDoc doc;
        EXPECT_EQ(doc.OnImport(dialogs), ImportOutcome::Imported);
        EXPECT_GT(previewed, 0u);
        EXPECT_EQ(doc.Shapes().GetCount(), previewed);
        ASSERT_NE(owned, nullptr);
        // The shapes were moved into the document, not copied, so the handed-over list ends up
        // empty.
        EXPECT_TRUE(owned->IsEmpty());
    }
    // The settings are global, so the defaults are restored for the tests that follow.
    ResetAllSettingsToDefaults();
}

} // namespace
} // namespace qm::ui
