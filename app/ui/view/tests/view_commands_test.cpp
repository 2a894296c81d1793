/*
 * Runs the drawing view's commands end to end against the global drawing, with scripted dialogs
 * and a job runner that works at once in the calling thread. A test puts shapes into g_ShapeList,
 * selects some through g_Selection, sets the answer a dialog will give, calls the command and then
 * reads shapes, undo history, current tool or the dialogs' records. Shapes, selection, history and
 * settings are globals shared by view, commands and tests, so the fixture resets or empties them
 * around each test.
 */
#include "view_fixture.h"

#include "qm_test/temp_folder.h"
#include "ring_fixture.h"
#include "rings/path_ring.h"
#include "view/view_commands.h"
#include "groups/select_shape.h"

#include <cmath>
#include <filesystem>
#include <cstdint>
#include <map>

namespace {

using viewtest::ViewFixture;

// Answers the dialogs from fields the test sets beforehand and records what the command passed in.
// The optional answers start empty, so a dialog the test has not prepared counts as cancelled.
class FakeDialogs final : public DialogHost {
public:
    bool Offers(Dialog) const override { return true; }
    std::optional<SizeValues> AskSize(const SizeValues& current) override
    {
        askedSize = current;
        return size;
    }
    std::optional<ArrayCopyValues> AskArrayCopies() override { return array; }
    std::optional<float> AskUniteLines() override { return unite; }
    std::optional<std::string> AskExportPath() override { return exportPath; }
    // The rotation, smoothing, offset-line, array-output and move dialogs.
    std::optional<double> AskRotation() override { return angle; }
    // The level travels through g_SoftConfig; the return value only tells whether the user
    // accepted. On cancel the stored level stays untouched.
    bool AskSmoothLevel() override
    {
        if (smoothLevel)
            g_SoftConfig.SmoothLevel = *smoothLevel;
        return smoothLevel.has_value();
    }
    std::optional<OffsetLineValues> AskOffsetLine() override { return offset; }
    void OpenArrayOutput() override { ++arrayOutputs; }
    int OpenMoveData(int anchor) override
    {
        movedFrom.push_back(anchor);
        return nextAnchor;
    }
    std::optional<double> angle;
    std::optional<int> smoothLevel;
    std::optional<OffsetLineValues> offset;
    int arrayOutputs = 0;
    std::vector<int> movedFrom;
    int nextAnchor = 8;

    void ShowMessage(const char* key) override { messages.emplace_back(key); }
    void RunMachineOptions() override
    {
        ++machineOptionsRuns;
        g_SysConfig.WorkBench.RangeX = machineRangeX;
    }
    void ShowWorkTime(double seconds, const std::vector<int>& skipped) override
    {
        workTime = seconds;
        skippedLayers = skipped;
    }
    void OpenSetOrders() override { ++setOrdersOpened; }

    std::optional<SizeValues> size;
    SizeValues askedSize;
    std::optional<ArrayCopyValues> array;
    std::optional<float> unite;
    std::optional<std::string> exportPath;
    std::vector<std::string> messages;
    double workTime = -1;
    std::vector<int> skippedLayers;
    int machineOptionsRuns = 0;
    int machineRangeX = 900;
    int setOrdersOpened = 0;
};

// Shows a 1000 x 800 view, which with the 900 x 600 table puts the origin at client pixel (30,
// 713), at 900/940 mm per pixel.
class ViewCommandsTest : public ViewFixture {
protected:
    ViewCommandsTest() { Show(1000, 800); }

    CShape* AddOpenLine(float x1, float y1, float x2, float y2)
    {
        qm::Path path;
        path.AddLine(x1, y1, x2, y2);
        auto* shape = new CShape(path);
        g_ShapeList->AddTail(shape);
        return shape;
    }

    int jobs = 0;
    std::vector<int> codes;
    FakeDialogs dialogs;
    // Uses view, dialogs and, through the runner, codes, so it stays declared after them: members
    // are built in order and destroyed in reverse. The runner finishes the body before it returns,
    // so tests can check results right after the call.
    ViewCommands commands{view, dialogs, [this](int code, const std::function<void()>& body) {
                              codes.push_back(code);
                              ++jobs;
                              body();
                              return ViewJobOutcome{1, false};
                          }};
};

// A negative column count lays the copies to the left: with a square 10 wide at x 0, the next
// column starts at -10. A 1 x 1 request adds nothing and leaves no undo step.
TEST_F(ViewCommandsTest, ArrayCopies)
{
    struct Case {
        const char* what;
        ArrayCopyValues values;
        int twoHeads;
        std::size_t count; // shapes afterwards
        int undoSteps;
        float secondColumnX; // x of the copy at row 0, column 1
    };
    // Counts are rows times the absolute number of columns, the original included: 3 and -2 give
    // 6. INT32_MIN has no positive counterpart in 32 bits, so a limit check that negates it first
    // would overflow.
    const Case cases[] = {
        {"3 rows, -2 columns", {3, -2, 0, 0, 0, 0}, 0, 6, 1, -10.0f},
        {"1 x 1", {1, 1, 0, 0, 0, 0}, 0, 1, 0, 0.0f},
        {"2 x 2 staggered", {2, 2, 1, 2, 3, 4}, 0, 4, 1, 12.0f},
        {"two heads", {2, -2, 0, 0, 0, 0}, 1, 4, 1, -10.0f},
        {"rows beyond the limit", {1001, 1, 0, 0, 0, 0}, 0, 1, 0, 0.0f},
        {"INT_MIN columns", {1, INT32_MIN, 0, 0, 0, 0}, 0, 1, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection is emptied before the shapes go, so that it never refers to deleted ones.
        g_Selection->RemoveAllChildren();
        g_ShapeList->DeleteAll();
        g_UndoHistory.Clear();
        g_SysConfig.WorkBench.MultiLaserEn = c.twoHeads;
        g_NextArrayGroup = 7;
        CShape* square = AddSquare(0, -10, 10);
        g_Selection->Select(square);
        dialogs.array = c.values;
        commands.ArrayCopy();
        EXPECT_EQ(g_ShapeList->GetCount(), c.count);
        EXPECT_EQ(g_UndoHistory.UndoCount(), c.undoSteps);
        if (c.count == 1)
            continue;
        // GetNext returns the shape at pos and moves pos on, so the first call skips the original
        // and the second yields its neighbour.
        POSITION pos = g_ShapeList->GetHeadPosition();
        CShapeList::GetNext(pos);
        const CShape* next = CShapeList::GetNext(pos); // row 0, column 1
        EXPECT_FLOAT_EQ(next->GetBoundsF().x, c.secondColumnX);
        if (c.values.staggerY != 0) {
            EXPECT_FLOAT_EQ(next->GetBoundsF().y, -10.0f + 4.0f);
        }
        // With two heads the shapes share a group number taken from g_NextArrayGroup (7), which
        // then moves on to 8. A negative request counts columns downwards, so the left neighbour
        // is column -1.
        if (c.twoHeads == 1) {
            EXPECT_EQ(square->GetArrayGroup(), 7);
            EXPECT_EQ(next->GetArrayGroup(), 7);
            EXPECT_EQ(next->GetArrayColumn(), -1);
            EXPECT_EQ(g_ShapeList->GetTail()->GetArrayRow(), 1);
            EXPECT_EQ(g_NextArrayGroup, 8);
        }
    }
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// Zero would collapse the shape and NaN would spread into its coordinates, so both end as 0.0005.
// NaN fails ordinary comparisons, so a plain "less than the least" test would let it through.
TEST_F(ViewCommandsTest, DataSizeZeroAndNotANumberBecomeTheLeast)
{
    CShape* square = AddSquare(0, -10, 10.0004f);
    g_Selection->Select(square);
    dialogs.size = SizeValues{0.0, std::nan("")};
    commands.DataSize();
    EXPECT_DOUBLE_EQ(dialogs.askedSize.width, 10.0);
    EXPECT_NEAR(square->GetBoundsF().width, 0.0005, 2e-6);
    EXPECT_NEAR(square->GetBoundsF().height, 0.0005, 2e-6);
}

// The line's bounds have their middle at (5, -15). The horizontal mirror takes the first point
// from x 0 to 10, the vertical one from y -10 to -20, each as its own undo step.
TEST_F(ViewCommandsTest, MirrorsAboutTheSelectionsMiddle)
{
    CShape* line = AddOpenLine(0, -10, 10, -20);
    g_Selection->Select(line);
    commands.MirrorHorz();
    EXPECT_EQ(line->GetPath().Points().front(), (qm::PointF{10, -10}));
    commands.MirrorVert();
    EXPECT_EQ(line->GetPath().Points().front(), (qm::PointF{10, -20}));
    EXPECT_EQ(g_UndoHistory.UndoCount(), 2);
}

// Table coordinates run from y 0 up to -600, so the centre of the 900 x 600 table is (450, -300).
TEST_F(ViewCommandsTest, CenterToTable)
{
    CShape* square = AddSquare(10, -50, 20);
    g_Selection->Select(square);
    commands.CenterToTable();
    const qm::RectF b = square->GetBoundsF();
    EXPECT_FLOAT_EQ(b.x + b.width / 2, 450.0f);
    EXPECT_FLOAT_EQ(b.y + b.height / 2, -300.0f);
}

TEST_F(ViewCommandsTest, TwoPastesLandFiveAndTenMillimetresOff)
{
    CShape* square = AddSquare(10, -50, 20);
    g_Selection->Select(square);
    commands.Copy();
    commands.Paste();
    EXPECT_FLOAT_EQ(g_ShapeList->GetTail()->GetBoundsF().x, 15.0f);
    commands.Paste();
    EXPECT_FLOAT_EQ(g_ShapeList->GetTail()->GetBoundsF().x, 20.0f);
    // Only the newest paste is selected, so Cut takes that one alone: three shapes become two, and
    // Undo restores it.
    EXPECT_EQ(g_Selection->GetChildren().GetCount(), 1u);
    EXPECT_EQ(g_Selection->GetChildren().GetHead(), g_ShapeList->GetTail());
    commands.Cut();
    EXPECT_EQ(g_ShapeList->GetCount(), 2u);
    commands.Undo();
    EXPECT_EQ(g_ShapeList->GetCount(), 3u);
}

TEST_F(ViewCommandsTest, UniteLinesThenUndoRestoresEveryOutline)
{
    AddOpenLine(0, -10, 10, -10);
    AddOpenLine(10, -10, 20, -20);
    AddSquare(50, -50, 5);
    dialogs.unite = 0.01f;
    commands.UniteLines();
    EXPECT_EQ(codes, std::vector<int>{ViewCommands::kJobUniteLines});
    EXPECT_EQ(g_ShapeList->GetCount(), 2u);
    EXPECT_TRUE(view.ShapesShown());
    commands.Undo();
    ASSERT_EQ(g_ShapeList->GetCount(), 3u);
    std::vector<float> xs;
    // Left edges are compared in list order, so undo must restore the drawing order too.
    for (const CShape* s : *g_ShapeList)
        xs.push_back(s->GetBoundsF().x);
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 10.0f, 50.0f}));
}

// A start whose job gives no ring must leave neither a timer nor paths, since a later tick would
// otherwise walk a ring that is gone.
TEST_F(ViewCommandsTest, SimulationRestartWithNothingLeavesNoTimer)
{
    AddSquare(10, -50, 20);
    bool give = true;
    commands.SetSimulationJob([&](PathLayer** ring) {
        codes.push_back(ViewCommands::kJobSimulate);
        if (give) {
            *ring = new PathLayer;
            AppendPathObject(&(*ring)->objects, rings_test::object({{10, -50, 30, -50}}));
        }
        return ViewJobOutcome{1, false};
    });
    commands.SimulateWork();
    EXPECT_EQ(codes, std::vector<int>{ViewCommands::kJobSimulate});
    EXPECT_TRUE(view.SimulationRunning());
    view.SimulationTick();
    give = false;
    commands.SimulateWork(); // the old ring goes only after the timer stopped
    EXPECT_FALSE(view.SimulationRunning());
    EXPECT_EQ(view.SimulationPaths(), nullptr);
    view.SimulationTick();

    give = true;
    commands.SimulateWork();
    EXPECT_TRUE(view.SimulationRunning());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(view.SimulationRunning());
    // Run to the end: the trail holds the stroke and the timer stops.
    for (int i = 0; i < 1000; ++i)
        view.SimulationTick();
    // The stroke's middle is (20, -50) mm, or 20.89 and -52.22 pixels from the origin. Adding 0.5
    // and casting gives 21 and -51, so the pixel read is (51, 662).
    const double mm = view.Geometry().MmPerPixel();
    const QPoint on(static_cast<int>(20 / mm + 0.5) + 30, static_cast<int>(-50 / mm + 0.5) + 713);
    EXPECT_EQ(view.Trail().pixel(on), 0xFF8080FFu);
}

TEST_F(ViewCommandsTest, SimulateTimeShowsTheEstimate)
{
    commands.SimulateTime(); // empty drawing: nothing
    EXPECT_EQ(dialogs.workTime, -1);
    AddSquare(10, -50, 20);
    commands.SimulateTime();
    EXPECT_GE(dialogs.workTime, 0.0);
}

// The open line is selected, and one of the twin squares, which makes two. Which twin it is stays
// open, hence the sum of both flags.
TEST_F(ViewCommandsTest, DataCheckSelectsOpenAndOverlappingShapesOnce)
{
    CShape* open = AddOpenLine(0, -10, 10, -10);
    CShape* first = AddSquare(20, -50, 10);
    CShape* twin = AddSquare(20, -50, 10);
    g_SoftConfig.IfCloseCheck = 1;
    g_SoftConfig.IfOverlapCheck = 1;
    ASSERT_TRUE(commands.RunDataCheck());
    EXPECT_EQ(codes, std::vector<int>{ViewCommands::kJobCheckData});
    EXPECT_EQ(g_Selection->GetChildren().GetCount(), 2u);
    EXPECT_EQ(open->IsSelected(), 1);
    EXPECT_EQ(first->IsSelected() + twin->IsSelected(), 1); // one of two identical outlines
}

TEST_F(ViewCommandsTest, ExportWritesThePltFile)
{
    AddSquare(20, -50, 10);
    qm::test::TempFolder folder;
    dialogs.exportPath = folder.File("out.plt");
    commands.Export();
    EXPECT_TRUE(std::filesystem::exists(*dialogs.exportPath));
    EXPECT_TRUE(dialogs.messages.empty());
    dialogs.exportPath = folder.File("missing/out.plt");
    commands.Export();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"ExportFailed"});
}

// The fake first writes 900, the width the table already has, so the geometry must stay. The later
// 1300 has to reach the view.
TEST_F(ViewCommandsTest, MachineOptionsRefitTheTableOnlyWhenItsSizeChanged)
{
    std::map<int, ViewCommand> table;
    for (ViewCommand& c : commands.Table())
        table[c.id] = c;
    ASSERT_EQ(table.count(32773), 1u);
    EXPECT_FALSE(table.at(32773).rule);
    const ViewGeometry before = view.Geometry();
    table.at(32773).run();
    EXPECT_EQ(dialogs.machineOptionsRuns, 1);
    EXPECT_EQ(view.Geometry().tableWidth, before.tableWidth);
    dialogs.machineRangeX = 1300;
    commands.MachineOptions();
    EXPECT_EQ(view.Geometry().tableWidth, 1300);
}

TEST_F(ViewCommandsTest, SpaceWithTheCutRouteToolOpensTheLeadOptionsOverASelection)
{
    int opened = 0;
    view.SetCutRouteSpaceHook([&] { ++opened; });
    CShape* line = AddOpenLine(0, -10, 10, -10);
    view.SetCurrentTool(tools::TOOL_DEFINE_CUT_ROUTE);
    Key(Qt::Key_Space);
    EXPECT_EQ(opened, 0); // nothing selected
    g_Selection->Select(line);
    Key(Qt::Key_Space);
    EXPECT_EQ(opened, 1);
    view.SelectPickTool();
    Key(Qt::Key_Space);
    EXPECT_EQ(opened, 1);
}

// Reversal needs the cut route tool: the first call, with Pick current, records nothing.
// Afterwards the line starts at x 10 instead of 0.
TEST_F(ViewCommandsTest, ReversalIsOneUndoStepAndKeepsTheUserOrigin)
{
    CShape* line = AddOpenLine(0, -10, 10, -10);
    g_Selection->Select(line);
    g_UserOrigin.UserOriginSet = 1;
    doc.SetModifiedFlag(false);
    commands.ReverseDirection(); // Pick current: nothing
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
    view.SetCurrentTool(tools::TOOL_DEFINE_CUT_ROUTE);
    g_Selection->Select(line);
    commands.ReverseDirection();
    EXPECT_EQ(line->GetPath().Points().front().x, 10.0f);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 1);
    view.SelectPickTool();
    commands.Undo();
    // Read through the list and not through the old pointer, so the check holds even if undo
    // brings in another object.
    EXPECT_EQ(g_ShapeList->GetHead()->GetPath().Points().front().x, 0.0f);
}

// The drawing order is loose, a, b, c, so c is the reference although it was selected first. Its
// selected group mate a joins it, giving bounds of x 0 to 40 and y -100 to -50. Unselected b
// neither counts nor moves.
TEST_F(ViewCommandsTest, AlignToTheLastSelectedWithItsSelectedGroupMates)
{
    CShape* loose = AddSquare(200, -30, 10);
    CShape* a = AddSquare(0, -100, 10);  // group 7, selected
    CShape* b = AddSquare(50, -100, 10); // group 7, not selected
    CShape* c = AddSquare(30, -60, 10);  // group 7: the last selected in drawing order
    a->GroupIds().push_back(7);
    b->GroupIds().push_back(7);
    c->GroupIds().push_back(7);
    g_Selection->Select(c);
    g_Selection->Select(a);
    g_Selection->Select(loose);
    commands.Align(ALIGN_LEFT); // the reference is a with c (x 0), not b
    EXPECT_FLOAT_EQ(loose->GetBoundsF().x, 0.0f);
    EXPECT_FLOAT_EQ(b->GetBoundsF().x, 50.0f);
    commands.Align(ALIGN_BOTTOM); // reference bottom: c's, -50
    EXPECT_FLOAT_EQ(loose->GetBoundsF().y + loose->GetBoundsF().height, -50.0f);
}

TEST_F(ViewCommandsTest, WhileFrozenThePictureAndTheAnimationWait)
{
    bool frozen = false;
    view.SetFrozenQuery([&] { return frozen; });
    (void)view.SceneImage();
    // copy() makes a deep copy, so later drawing into the view's image cannot alter the picture
    // kept for comparison.
    const QImage before = view.SceneImage().copy();
    AddSquare(100, -200, 50);
    frozen = true;
    view.Redraw();
    EXPECT_TRUE(view.SceneImage() == before);
    frozen = false;
    EXPECT_FALSE(view.SceneImage() == before);
}

// Four situations build on each other: empty drawing, one square selected, two selected,
// set-orders tool current. The order matters, as each check uses the shapes left by the one
// before.
TEST_F(ViewCommandsTest, UpdateRules)
{
    std::map<int, ViewCommand> table;
    for (ViewCommand& c : commands.Table())
        table[c.id] = c;
    const auto state = [&](int id) { return table.at(id).rule ? table.at(id).rule() : ViewCommandState{}; };
    struct Row {
        int id;
        ViewCommandState empty, oneSelected, twoGroups, setOrders;
    };
    const ViewCommandState off{false, false}, on{true, false}, checkedOff{false, true}, checkedOn{true, true};
    // The columns tell the rules apart: 32795 needs exactly one square selected, 32797 needs both,
    // and the checked mark moves from 32776 to 32806 when the set-orders tool becomes current.
    const Row rows[] = {
        {32776, checkedOn, checkedOn, checkedOn, on},
        {32795, off, on, off, off},
        {32784, on, on, on, on},
        {32893, on, on, on, on},
        {32796, on, on, on, on},
        {32809, off, on, on, on},
        {32806, off, on, on, checkedOn},
        {32782, off, on, on, on},
        {32791, off, on, on, on},
        {32797, off, off, on, off},
        {57634, off, on, on, on},
        {57643, off, off, off, off},
        {32805, off, on, on, on},
        {32790, off, on, on, on},
        {32804, off, on, on, on},
        {32886, off, on, on, on},
        {32811, off, on, on, on},
        {32881, on, on, on, on},
    };
    (void)checkedOff;
    const auto check = [&](int which) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.id);
            const ViewCommandState want[] = {r.empty, r.oneSelected, r.twoGroups, r.setOrders};
            EXPECT_EQ(state(r.id), want[which]);
        }
    };
    // Evaluating the rules has a side effect: with an empty drawing the array settings go back to
    // 1 x 1. Setting 3 x 2 beforehand makes that visible.
    g_ArrayParam.ArrayNumX = 3;
    g_ArrayParam.ArrayNumY = 2;
    check(0);
    EXPECT_EQ(g_ArrayParam.ArrayNumX, 1) << "no drawing, no array";
    EXPECT_EQ(g_ArrayParam.ArrayNumY, 1);
    CShape* a = AddSquare(0, -10, 10);
    CShape* b = AddSquare(20, -10, 10);
    g_Selection->Select(a);
    check(1);
    g_Selection->Select(b);
    check(2);
    view.SetCurrentTool(tools::TOOL_SET_ORDERS);
    check(3);
}

// The dialog opens when the command brings in its tool; a call with the tool already current opens
// nothing more. After a return to Pick it opens again.
TEST_F(ViewCommandsTest, SetOrdersMakesItsToolCurrentThenOpensTheDialogOnce)
{
    AddSquare(0, -10, 10);
    commands.SetOrders();
    EXPECT_EQ(view.currentToolId(), tools::TOOL_SET_ORDERS);
    commands.SetOrders();
    EXPECT_EQ(dialogs.setOrdersOpened, 1);
    view.SelectPickTool();
    commands.SetOrders();
    EXPECT_EQ(dialogs.setOrdersOpened, 2);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_SET_ORDERS);
}

// Even a cancelled dialog leaves the tool current. The bar spans x 0 to 20 at y -10 and turns
// about its middle (10, -10), so a quarter turn puts it at x 10, from y -20 to 0.
TEST_F(ViewCommandsTest, RotateMakesTheToolCurrentAndTurnsByMinusTheAngle)
{
    CShape* bar = AddOpenLine(0, -10, 20, -10);
    g_Selection->Select(bar);
    commands.Rotate(); // cancelled
    EXPECT_EQ(view.currentToolId(), tools::TOOL_ROTATE);
    dialogs.angle = 0.0;
    commands.Rotate();
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0) << "an angle of 0 changes nothing";
    dialogs.angle = 90.0;
    commands.Rotate();
    const qm::RectF b = bar->GetBoundsF();
    EXPECT_NEAR(b.x, 10, 1e-4);
    EXPECT_NEAR(b.y, -20, 1e-4);
    EXPECT_NEAR(b.height, 20, 1e-4);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_ROTATE) << "the rotate tool stays current";
}

// Unlike Rotate, this switches to Pick, even when the dialog is cancelled. Only an accepted level
// leaves an undo step.
TEST_F(ViewCommandsTest, SmoothCurveRecordsTheVectorShapesOnce)
{
    qm::Path path;
    path.AddLine(0, 0, 10, 0);
    path.AddLine(10, 0, 10, 10);
    path.AddLine(10, 10, 20, 10);
    auto* zigzag = new CShape(path);
    g_ShapeList->AddTail(zigzag);
    g_Selection->Select(zigzag);
    view.SetCurrentTool(tools::TOOL_ROTATE);
    commands.SmoothCurve(); // cancelled
    EXPECT_EQ(view.currentToolId(), tools::TOOL_PICK);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
    dialogs.smoothLevel = 4;
    const std::size_t before = zigzag->GetPath().Points().size();
    commands.SmoothCurve();
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_NE(zigzag->GetPath().Points().size(), before);
}

// A job that returns no shapes must cost neither a layer nor an undo step, so the layer may be
// taken only once shapes exist. An offset of 1 on both sides turns width 10 into 12.
TEST_F(ViewCommandsTest, OffsetLineAddsSelectedShapesOnANewLayerOnlyWhenTheJobGaveSome)
{
    const auto layersInUse = [] {
        int n = 0;
        for (const LayerParam& l : g_LayerTable)
            n += l.InUse != 0 ? 1 : 0;
        return n;
    };
    CShape* square = AddSquare(0, -10, 10);
    g_Selection->Select(square);
    const int layers = layersInUse();
    dialogs.offset = OffsetLineValues{0, 1.0f, 7, 0}; // no such kind: nothing back
    commands.OffsetLine();
    EXPECT_EQ(codes, std::vector<int>{ViewCommands::kJobOffsetLine});
    EXPECT_EQ(g_ShapeList->GetCount(), 1);
    EXPECT_EQ(layersInUse(), layers) << "no layer taken for nothing";
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);

    view.SetCurrentTool(tools::TOOL_ROTATE);
    dialogs.offset = OffsetLineValues{0, 1.0f, 1, 1};
    commands.OffsetLine();
    ASSERT_EQ(g_ShapeList->GetCount(), 2);
    CShape* outer = g_ShapeList->GetTail();
    EXPECT_EQ(layersInUse(), layers + 1);
    EXPECT_NE(outer->GetColor(), square->GetColor());
    EXPECT_NEAR(outer->GetBoundsF().width, 12, 1e-3);
    ASSERT_EQ(g_Selection->GetChildren().GetCount(), 1);
    EXPECT_EQ(g_Selection->GetChildren().GetHead(), outer);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_ROTATE) << "the tool is not deactivated";
}

TEST_F(ViewCommandsTest, ArrayOutputOpensOnlyWithADrawing)
{
    view.SetCurrentTool(tools::TOOL_ROTATE);
    commands.ArrayOutput();
    EXPECT_EQ(dialogs.arrayOutputs, 0);
    AddSquare(0, -10, 10);
    commands.ArrayOutput();
    EXPECT_EQ(dialogs.arrayOutputs, 1);
    EXPECT_EQ(view.currentToolId(), tools::TOOL_PICK);
}

// The first opening gets the starting anchor 8 and returns 3; the second gets 3 and returns 0,
// which MoveAnchor then holds. Without a selection Space opens nothing.
TEST_F(ViewCommandsTest, SpaceOpensTheMoveDialogOnTheAnchorOfItsLastUse)
{
    view.SetPickSpaceHook([this] { commands.MoveData(); });
    g_Selection->Select(AddSquare(0, -10, 10));
    dialogs.nextAnchor = 3;
    Key(Qt::Key_Space);
    dialogs.nextAnchor = 0;
    Key(Qt::Key_Space);
    EXPECT_EQ(dialogs.movedFrom, (std::vector<int>{8, 3}));
    EXPECT_EQ(commands.MoveAnchor(), 0);
    g_Selection->RemoveAllChildren();
    Key(Qt::Key_Space);
    EXPECT_EQ(dialogs.movedFrom.size(), 2u) << "only with a selection";
}

} // namespace
