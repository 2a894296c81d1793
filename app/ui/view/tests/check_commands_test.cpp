// The view's data check, simulation speed and image-net commands through a
// fake dialog host and job runner.
#include "view_fixture.h"

#include "imageshape/image_shape.h"
#include "services/document_hooks.h"
#include "view/view_commands.h"

#include <algorithm>
#include <vector>

namespace {

using viewtest::ViewFixture;

// Stands in for the real dialogs: it counts openings, answers at once and offers just the three
// dialogs under test.
class CheckDialogs final : public NoDialogs {
public:
    bool Offers(Dialog dialog) const override
    {
        return dialog == Dialog::DataCheck || dialog == Dialog::SimulateSpeed || dialog == Dialog::ImageNet;
    }
    void OpenDataCheck(const std::function<std::optional<int>()>& check) override
    {
        ++checkOpenings;
        // Runs the check straight away, as a user pressing the button would, and keeps the result;
        // an empty optional means the check did not finish.
        counts.push_back(check());
    }
    void AskSimulateSpeed() override { ++speedOpenings; }
    bool AskImageNet() override
    {
        ++netOpenings;
        return netAnswer;
    }

    int checkOpenings = 0, speedOpenings = 0, netOpenings = 0;
    bool netAnswer = true;
    std::vector<std::optional<int>> counts;
};

class CheckCommandsTest : public ViewFixture {
protected:
    CheckCommandsTest() { Show(1000, 800); }

    // Adds an image 8 pixels wide and 4 high at 8 bits per pixel, every byte 128. The depth
    // matters: the image net test tells old from new by it.
    CImageShape* AddGreyImage()
    {
        const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(8, 8));
        std::vector<std::uint8_t> pixels(rowBytes * 4, 128);
        auto* image = new CImageShape(MakeSharedImage(8, 4, 8, std::move(pixels), 4000, 4000), 10.0f, -20.0f);
        g_ShapeList->AddTail(image);
        return image;
    }
    // Clears first, so the shape ends up as the whole selection.
    void Select(CShape* shape)
    {
        CShapeList one;
        one.AddTail(shape);
        g_Selection->RemoveAllChildren();
        g_Selection->SelectList(&one);
    }
    std::vector<CShape*> Drawing() const { return {g_ShapeList->begin(), g_ShapeList->end()}; }
    // Gives nullptr for an id that is not in the table. The pointer leads into the caller's
    // vector, so that vector must stay alive and unchanged.
    const ViewCommand* Find(std::vector<ViewCommand>& table, int id)
    {
        auto it = std::find_if(table.begin(), table.end(), [id](const ViewCommand& c) { return c.id == id; });
        return it == table.end() ? nullptr : &*it;
    }

    // What the fake job runner reports: {1, false} stands for a finished job, {0, false} for a
    // cancelled one.
    ViewJobOutcome outcome{1, false};
    std::vector<int> codes;
    CheckDialogs dialogs;
    // The runner executes the body whatever outcome says, so after a cancelled job the command
    // must throw away work that was really done. It reads outcome at call time, which lets a test
    // change it between commands. The members it uses are declared above it because members are
    // initialised in that order.
    ViewCommands commands{view, dialogs, [this](int code, const std::function<void()>& body) {
                              codes.push_back(code);
                              body();
                              return outcome;
                          }};
};

TEST_F(CheckCommandsTest, CommandsAndTheirRules)
{
    std::vector<ViewCommand> table = commands.Table();
    for (int id : {32882, 32883, 32808})
        ASSERT_NE(Find(table, id), nullptr) << id;
    EXPECT_FALSE(Find(table, 32882)->rule().enabled); // empty drawing
    EXPECT_FALSE(Find(table, 32883)->rule);           // always enabled
    EXPECT_FALSE(Find(table, 32808)->rule().enabled);
    CShape* square = AddSquare(0, -10, 5);
    CImageShape* image = AddGreyImage();
    EXPECT_TRUE(Find(table, 32882)->rule().enabled);
    Select(square);
    EXPECT_FALSE(Find(table, 32808)->rule().enabled);
    Select(image);
    EXPECT_TRUE(Find(table, 32808)->rule().enabled);
    CShapeList both;
    both.AddTail(square);
    // No clearing here, unlike in Select: the command must stay disabled once a square is selected
    // after the image.
    g_Selection->SelectList(&both);
    EXPECT_FALSE(Find(table, 32808)->rule().enabled);

    // A host that offers none of these dialogs must get no entries for them. The empty runner is
    // fine because only Table is called.
    NoDialogs none;
    ViewCommands without(view, none, {});
    std::vector<ViewCommand> plain = without.Table();
    for (int id : {32882, 32883, 32808})
        EXPECT_EQ(Find(plain, id), nullptr) << id;
}

TEST_F(CheckCommandsTest, DataCheckCountsDistinctShapesAndNothingWhenCancelled)
{
    // Two squares in the same place give the overlap check a hit, and the open line gives one to
    // the close check.
    AddSquare(20, -50, 10);
    AddSquare(20, -50, 10);
    qm::Path line;
    line.AddLine(0, -10, 10, -10);
    auto* open = new CShape(line);
    g_ShapeList->AddTail(open);
    g_SoftConfig.IfCloseCheck = 1;
    g_SoftConfig.IfOverlapCheck = 1;
    commands.CheckData();
    ASSERT_EQ(dialogs.counts.size(), 1u);
    // Two of the three shapes are reported, and the selection has to hold the same number.
    EXPECT_EQ(dialogs.counts[0], std::optional<int>(2));
    EXPECT_EQ(g_Selection->GetChildren().GetCount(), 2u);
    EXPECT_EQ(codes, std::vector<int>{ViewCommands::kJobCheckData});

    g_Selection->RemoveAllChildren();
    // Cancelled, the check must give no count at all rather than zero, and select nothing although
    // its body ran.
    outcome = {0, false};
    commands.CheckData();
    EXPECT_EQ(dialogs.counts.back(), std::nullopt);
    EXPECT_TRUE(g_Selection->GetChildren().IsEmpty());

    // The worker's own job, once the program gives one.
    commands.SetDataCheckJob([&](CShapeList& found) {
        // The same shape twice must count once.
        found.AddTail(open);
        found.AddTail(open);
        return ViewJobOutcome{1, false};
    });
    // The fixture's outcome still says cancelled, so the count of 1 shows that the job's own
    // outcome is the one used.
    commands.CheckData();
    EXPECT_EQ(dialogs.counts.back(), std::optional<int>(1));
    EXPECT_EQ(open->IsSelected(), 1);
}

TEST_F(CheckCommandsTest, SimulateSpeedOpensItsDialog)
{
    commands.SimulateSpeed();
    EXPECT_EQ(dialogs.speedOpenings, 1);
}

TEST_F(CheckCommandsTest, ImageNetReplacesTheImageInPlaceAsOneUndoStep)
{
    // The image lies between two squares, so the checks below can tell a replacement in place from
    // one added at the end.
    CShape* before = AddSquare(0, -10, 5);
    CImageShape* image = AddGreyImage();
    CShape* after = AddSquare(40, -10, 5);
    const int imageId = image->GetId();
    Select(image);
    // Reset after the setup, so that the modified flag checked below comes from the command.
    SetActiveDocumentModified(0);
    g_SoftConfig.BmpNetSize = 3;
    g_SoftConfig.EngraveStepLen = 0.25f;
    commands.ImageNet();
    EXPECT_EQ(dialogs.netOpenings, 1);
    EXPECT_EQ(codes, std::vector<int>{ViewCommands::kJobImageNet});
    const std::vector<CShape*> drawing = Drawing();
    ASSERT_EQ(drawing.size(), 3u);
    EXPECT_EQ(drawing[0], before);
    EXPECT_EQ(drawing[2], after);
    ASSERT_EQ(drawing[1]->GetType(), SHAPE_IMAGE);
    // The source had 8 bits per pixel; 1 bit shows that this is the new image.
    EXPECT_EQ(static_cast<CImageShape*>(drawing[1])->Image().info.bitsPerPixel, 1);
    EXPECT_EQ(drawing[1]->IsSelected(), 1);
    EXPECT_EQ(g_Selection->GetChildren().GetCount(), 1u);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_TRUE(doc.IsModified());

    // The selected image is the one Undo takes out of the drawing, so the selection is emptied
    // first.
    g_Selection->RemoveAllChildren();
    g_UndoHistory.Undo();
    const std::vector<CShape*> undone = Drawing();
    ASSERT_EQ(undone.size(), 3u);
    // Compared by id, not by pointer, so the test does not depend on whether undo brings back the
    // same object.
    EXPECT_EQ(undone[1]->GetId(), imageId);
    EXPECT_EQ(static_cast<CImageShape*>(undone[1])->Image().info.bitsPerPixel, 8);
    EXPECT_EQ(undone[2], after);
}

// Three ways to stop: the dialog is declined, the job is cancelled, or no new image can be made.
// Each must leave the same image object in the drawing and no undo step.
TEST_F(CheckCommandsTest, ImageNetChangesNothingWithoutOkOrAFinishedJob)
{
    CImageShape* image = AddGreyImage();
    Select(image);
    dialogs.netAnswer = false;
    commands.ImageNet();
    // No code recorded means the job was not even started.
    EXPECT_TRUE(codes.empty());
    dialogs.netAnswer = true;
    outcome = {0, false};
    commands.ImageNet();
    EXPECT_EQ(Drawing(), std::vector<CShape*>{image});
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
    outcome = {1, false};
    g_SoftConfig.BmpNetSize = 0; // refused by the model: no new image
    commands.ImageNet();
    EXPECT_EQ(Drawing(), std::vector<CShape*>{image});
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

} // namespace
