/*
 * Tests New, Save, Open and Import of a document with its shape list, the layer table and the undo
 * history at work together. The first tests check counters, flags and layer slots around New, a
 * failed Save and a reopened file. The import tests write a small file or fill a preview list, put
 * it in dialogs.choice, call OnImport and then measure the shapes that arrive. Expected sizes are
 * in millimetres, and since imports are moved to the table centre, the tests compare sizes,
 * differences and centres and not the coordinates in the file.
 */
#include "document_fixture.h"

#include "convert/import_file.h"

#include <algorithm>
#include <cmath>

using namespace document_test;

namespace {

TEST_F(DocumentTest, NewDocumentClearsTheDrawingAndResetsTheCounters)
{
    AddRect(0, 0, 5, 5);
    g_UndoHistory.RecordList(&doc->Shapes(), 0);
    g_NextGroupId = 9;
    g_NextArrayGroup = 4;
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_TRUE(doc->Shapes().IsEmpty());
    EXPECT_FALSE(g_UndoHistory.CanUndo());
    EXPECT_EQ(g_NextShapeId, 1);
    EXPECT_EQ(g_NextGroupId, 0);
    EXPECT_EQ(g_NextArrayGroup, 1);
    EXPECT_EQ(view.pickTool, 1);
    EXPECT_EQ(view.fitTable, 1);
    EXPECT_EQ(FindLayerByColor(0x0000FF), -1) << "the layer went out of use with its last shape";
}

TEST_F(DocumentTest, FailedSaveIsReportedAndKeepsTheModifiedFlag)
{
    AddRect(0, 0, 5, 5);
    doc->SetModifiedFlag(true);
    // A plain file used as a folder makes the path impossible to create, whatever rights the user
    // has.
    const fs::path blocker = dir / "plain_file";
    WriteBytes(blocker, {1, 2, 3});
    EXPECT_FALSE(doc->OnSaveDocument(blocker / "inside.xj"));
    EXPECT_EQ(doc->LastFileResult().status, ProjectFileStatus::CannotWrite);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_EQ(ReadBytes(blocker), (Bytes{1, 2, 3}));

    const fs::path good = dir / "good.xj";
    ASSERT_TRUE(doc->OnSaveDocument(good));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), good);
    // The scan of the folder catches temporary files that a failed or a good save might leave.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_TRUE(entry.path() == good || entry.path() == blocker) << "left behind: " << entry.path();
}

TEST_F(DocumentTest, OpenRegistersTheColoursAndTakesTheFileLayers)
{
    AddRect(0, -10, 10, 10, 0x00AA00);
    const int slot = FindLayerByColor(0x00AA00);
    ASSERT_GE(slot, 0);
    // The speed marks this slot: after ResetGlobals the 77 can come back from the file alone. The
    // slot number must match too, which needs the file's layers in place before the shapes are
    // added.
    g_LayerTable[static_cast<std::size_t>(slot)].CutParam.CutSpeed = 77.0;
    const fs::path path = dir / "layers.xj";
    ASSERT_TRUE(doc->OnSaveDocument(path));
    ASSERT_TRUE(doc->OnNewDocument());
    ResetGlobals();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(FindLayerByColor(0x00AA00), slot);
    EXPECT_DOUBLE_EQ(g_LayerTable[static_cast<std::size_t>(slot)].CutParam.CutSpeed, 77.0);
    // Removing the last shape of the colour takes its layer out of use.
    doc->Shapes().DeleteAll();
    EXPECT_EQ(FindLayerByColor(0x00AA00), -1);
}

class ImportTest : public DocumentTest {
protected:
    // The imported shapes lie centred on the work table with this size.
    static void ExpectCentredOnTable(const qm::RectF& r, float width, float height)
    {
        // The middle is checked and not the corner, so one pair of numbers serves imports of
        // different sizes: 40 x 25 then spans x from 430 to 470 and y from -312.5 to -287.5.
        EXPECT_NEAR(r.width, width, 1e-3f);
        EXPECT_NEAR(r.height, height, 1e-3f);
        EXPECT_NEAR(r.x + r.width / 2, 450.0f, 1e-3f);
        EXPECT_NEAR(r.y + r.height / 2, -300.0f, 1e-3f);
    }
    static ImportChoice Choose(const fs::path& path, CShapeList* preview = nullptr, const fs::path& previewPath = {})
    {
        ImportChoice c;
        c.path = path;
        c.previewShapes = preview;
        c.previewPath = previewPath;
        return c;
    }
    fs::path WriteText(const std::string& name, const std::string& text)
    {
        const fs::path path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    ScriptedDialogs dialogs;
};

TEST_F(ImportTest, PltUnitsBecomeMillimetresSelectedAndCentred)
{
    // At 1016 units to the inch the pen runs 1016 units across and 508 up, which makes 25.4 mm by
    // 12.7 mm.
    const fs::path plt = WriteText("line.plt", "IN;SP1;PU0,0;PD1016,0,1016,508;PU;");
    dialogs.choice = Choose(plt);
    // An older shape shows that the import is appended, is selected alone and is undone alone;
    // AddRect itself records no undo step.
    AddRect(0, -5, 1, 1);
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    ASSERT_EQ(doc->Shapes().GetCount(), 2u);
    const CShape& imported = *doc->Shapes().GetTail();
    ExpectCentredOnTable(imported.GetBoundsF(), 25.4f, 12.7f);
    EXPECT_EQ(doc->Selection().GetChildren().GetCount(), 1u);
    EXPECT_TRUE(imported.IsSelected());
    EXPECT_NE(dialogs.filter.find("|*.ai;*.dxf;*.plt;*.dst;*.bmp;*.gif;*.jpg;*jpe;*.jpeg;*.las|"), std::string::npos);

    // One undo step removes the import.
    g_UndoHistory.Undo();
    EXPECT_EQ(doc->Shapes().GetCount(), 1u);
}

TEST_F(ImportTest, PltUnitThatCannotDivideFallsBackToTheDefault)
{
    // The unit is a count per inch, so dividing by 0 would give an infinite scale, a negative one
    // would mirror the drawing and NaN would spoil the coordinates. These get 1016 per inch, or
    // 0.025 mm a unit; a usable 40 gives 0.635 mm.
    for (float unit : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FLOAT_EQ(PltScale(unit), 25.4f / 1016.0f);
    EXPECT_FLOAT_EQ(PltScale(40.0f), 25.4f / 40.0f);
}

TEST_F(ImportTest, PreviewShapesOfAnotherFileAreNotTaken)
{
    const fs::path chosen = WriteText("chosen.plt", "IN;PU0,0;PD100,0;");
    CShapeList preview;
    qm::Path p;
    p.AddRectangle({0, 0, 50, 50});
    preview.AddTail(new CShape(p));
    // The preview belongs to other.plt, so chosen.plt is read: 100 units of 0.025 mm give a width
    // of 2.5, where the preview's rectangle would give 50.
    dialogs.choice = Choose(chosen, &preview, dir / "other.plt");
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    EXPECT_EQ(preview.GetCount(), 1u) << "the pane keeps its shapes";
    ASSERT_EQ(doc->Shapes().GetCount(), 1u);
    EXPECT_NEAR(doc->Shapes().GetHead()->GetBoundsF().width, 2.5f, 1e-4f);
    preview.DeleteAll();
}

TEST_F(ImportTest, PreviewShapesOfTheChosenFileAreTakenAndDxfLinesUnited)
{
    CShapeList preview;
    qm::Path a, b;
    a.AddLine(0, 0, 10, 0);
    b.AddLine(10, 0, 10, 10);
    preview.AddTail(new CShape(a));
    preview.AddTail(new CShape(b));
    const fs::path chosen = dir / "never_read.dxf";
    dialogs.choice = Choose(chosen, &preview, chosen);
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    EXPECT_TRUE(preview.IsEmpty());
    EXPECT_EQ(dialogs.jobs, 1);
    ASSERT_EQ(doc->Shapes().GetCount(), 1u);
    // The lines meet at (10, 0) and join into one path from (0, 0) to (10, 10). Centring moves
    // both ends alike, so their difference stays 10 by 10.
    const auto points = doc->Shapes().GetHead()->GetPath().Points();
    EXPECT_FLOAT_EQ(points.back().x - points.front().x, 10.0f);
    EXPECT_FLOAT_EQ(points.back().y - points.front().y, 10.0f);
}

// An ENTITIES-only DXF file of the given entity pairs.
std::string DxfFile(const std::vector<std::pair<int, std::string>>& entities)
{
    // A DXF file is pairs of lines, a group code and then its value, so the pair of 11 and 40
    // becomes two lines. For a LINE, codes 10 and 20 hold the start and 11 and 21 the end.
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (const auto& [code, value] : entities)
        text += std::to_string(code) + "\n" + value + "\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

bool ClosedOutline(const CShape& shape)
{
    const auto figures = shape.GetPath().Figures();
    return figures.size() == 1 && figures.front().closed;
}

TEST_F(ImportTest, FourDxfLinesBecomeOneClosedRectangle)
{
    // The third line runs against the others.
    const fs::path dxf = WriteText("rectangle.dxf", DxfFile({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "40"}, {21, "0"},
                                                             {0, "LINE"}, {10, "40"}, {20, "0"}, {11, "40"}, {21, "25"},
                                                             {0, "LINE"}, {10, "0"}, {20, "25"}, {11, "40"}, {21, "25"},
                                                             {0, "LINE"}, {10, "0"}, {20, "25"}, {11, "0"}, {21, "0"}}));
    // dxfOk is still true, so the lines are united. The corners run (0, 0), (40, 0), (40, 25); the
    // third line is then followed backwards to (0, 25), from where the fourth closes the outline.
    dialogs.choice = Choose(dxf);
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    ASSERT_EQ(doc->Shapes().GetCount(), 1u);
    const CShape& rectangle = *doc->Shapes().GetHead();
    EXPECT_TRUE(ClosedOutline(rectangle));
    ExpectCentredOnTable(rectangle.GetBoundsF(), 40.0f, 25.0f);
}

TEST_F(ImportTest, DxfSlotsDrawnBothWaysAreClosedAndTheirArcsBulgeOutwards)
{
    // A 10 x 4 slot with round ends, counter-clockwise with bulges 1 and
    // clockwise with bulges -1; each end's arc passes 2 beyond its side.
    const fs::path dxf = WriteText(
        "slots.dxf", DxfFile({{0, "LWPOLYLINE"}, {90, "4"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"},
                              {42, "1"}, {10, "10"}, {20, "4"}, {10, "0"}, {20, "4"}, {42, "1"},
                              {0, "LWPOLYLINE"}, {90, "4"}, {70, "1"}, {10, "0"}, {20, "14"}, {10, "10"}, {20, "14"},
                              {42, "-1"}, {10, "10"}, {20, "10"}, {10, "0"}, {20, "10"}, {42, "-1"}}));
    dialogs.choice = Choose(dxf);
    dialogs.dxfOk = false; // no uniting: the import alone makes the outlines
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    ASSERT_EQ(doc->Shapes().GetCount(), 2u);
    for (const CShape* slot : doc->Shapes()) {
        EXPECT_TRUE(ClosedOutline(*slot));
        qm::Path flat = slot->GetPath();
        // Flattening replaces the curves by points on them, so the bounds are those of the drawn
        // outline and not of curve control points. A bulge of 1 is a half circle: across the 4 mm
        // side its radius is 2, and the width is 10 + 2 + 2 = 14.
        flat.Flatten(0.001f);
        const qm::RectF r = flat.GetBounds();
        EXPECT_NEAR(r.width, 14.0f, 2e-3f);
        EXPECT_NEAR(r.height, 4.0f, 2e-3f);
        // The arcs' middle points: the ends of the slot's middle line.
        const float middleY = r.y + r.height / 2;
        for (float x : {r.x, r.right()}) {
            bool reached = false;
            for (const qm::PointF p : flat.Points())
                reached = reached || (std::fabs(p.x - x) < 2e-3f && std::fabs(p.y - middleY) < 0.05f);
            EXPECT_TRUE(reached) << "no arc through (" << x << ", " << middleY << ")";
        }
    }
}

// A plate drawn as four loose lines with three holes inserted from one block,
// beside a contour of a half ellipse and its closing line: with the unite
// option every outline comes in closed, and each absorbed piece is freed once.
TEST_F(ImportTest, DxfPlateWithInsertedHolesAndAnEllipticalContourComesInClosed)
{
    // The block is a circle of radius 2 about its own origin. One insert names it in lower case,
    // which must still find it, and the one scaled by 2 gives a hole 8 wide beside two of 4.
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nHOLE\n10\n0\n20\n0\n"
                       "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n2\n0\nENDBLK\n0\nENDSEC\n";
    const std::string entities = DxfFile({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"},
                                          {0, "LINE"}, {10, "100"}, {20, "50"}, {11, "100"}, {21, "0"},
                                          {0, "LINE"}, {10, "100"}, {20, "50"}, {11, "0"}, {21, "50"},
                                          {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "50"},
                                          {0, "INSERT"}, {2, "hole"}, {10, "20"}, {20, "25"},
                                          {0, "INSERT"}, {2, "HOLE"}, {10, "50"}, {20, "25"}, {41, "2"}, {42, "2"},
                                          {0, "INSERT"}, {2, "HOLE"}, {10, "80"}, {20, "25"},
                                          {0, "ELLIPSE"}, {10, "200"}, {20, "0"}, {11, "20"}, {21, "0"}, {40, "0.5"},
                                          {41, "0"}, {42, "3.14159265358979"},
                                          {0, "LINE"}, {10, "180"}, {20, "0"}, {11, "220"}, {21, "0"}});
    const fs::path dxf = WriteText("plate.dxf", text + entities);
    dialogs.choice = Choose(dxf);
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    EXPECT_EQ(dialogs.jobs, 1);
    // Nine entities make five outlines: four lines become the plate, three inserts the holes, and
    // the half ellipse from (220, 0) round to (180, 0) closes with the last line.
    ASSERT_EQ(doc->Shapes().GetCount(), 5u);
    std::vector<float> widths;
    for (const CShape* shape : doc->Shapes()) {
        EXPECT_TRUE(ClosedOutline(*shape)) << shape->GetBoundsF().width;
        // Rounded to hundredths, so that the widths can be compared exactly as floats; they are
        // sorted below because the order of the shapes does not matter here.
        widths.push_back(std::round(shape->GetBoundsF().width * 100) / 100);
    }
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<float>{4, 4, 8, 40, 100}));
}

// A 4 x 2 24-bit BMP of 1000 pixels per metre (1 mm a pixel).
Bytes SmallBmp()
{
    Bytes b;
    qm::ByteWriter w(b);
    // Four pixels of 3 bytes make 12, already a multiple of 4, so the rows need no padding. The
    // headers take 14 + 40 = 54 bytes and the file 54 + 24 = 78.
    const std::uint32_t rowBytes = 12;
    w.u8('B');
    w.u8('M');
    w.u32(54 + 2 * rowBytes);
    w.u32(0);
    w.u32(54);
    w.u32(40);
    w.i32(4);
    w.i32(2);
    w.u16(1);
    w.u16(24);
    w.u32(0);
    w.u32(2 * rowBytes);
    w.i32(1000);
    w.i32(1000);
    w.u32(0);
    w.u32(0);
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t v = static_cast<std::uint8_t>(i * 30);
        w.u8(v);
        w.u8(v);
        w.u8(v);
    }
    return b;
}

TEST_F(ImportTest, ImageFileBecomesAnImageShapeOnTheTableCentre)
{
    const fs::path bmp = dir / "small.bmp";
    WriteBytes(bmp, SmallBmp());
    dialogs.choice = Choose(bmp);
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    ASSERT_EQ(doc->Shapes().GetCount(), 1u);
    const CShape& image = *doc->Shapes().GetHead();
    EXPECT_EQ(image.GetType(), SHAPE_IMAGE);
    ExpectCentredOnTable(image.GetBoundsF(), 4.0f, 2.0f);
}

TEST_F(ImportTest, NothingToImportAddsNothing)
{
    // choice is still empty here, which counts as Cancel. The three files after it are chosen but
    // yield no shape: a plot without strokes, a missing file and text under an image name.
    EXPECT_EQ(doc->OnImport(dialogs), ImportOutcome::Cancelled);
    dialogs.choice = Choose(WriteText("empty.plt", "IN;"));
    EXPECT_EQ(doc->OnImport(dialogs), ImportOutcome::Nothing);
    dialogs.choice = Choose(dir / "missing.las");
    EXPECT_EQ(doc->OnImport(dialogs), ImportOutcome::Nothing);
    dialogs.choice = Choose(WriteText("not_an_image.bmp", "hello"));
    EXPECT_EQ(doc->OnImport(dialogs), ImportOutcome::Nothing);
    EXPECT_TRUE(doc->Shapes().IsEmpty());
    // An import without shapes must not leave an empty undo step.
    EXPECT_FALSE(g_UndoHistory.CanUndo());
}

} // namespace
