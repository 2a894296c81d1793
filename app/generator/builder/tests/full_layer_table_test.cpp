// A drawing of more colours than the layer table has slots, opened and
// imported: the colours past the 200th join slot 0's layer, one message
// names how many they are, and every shape is cut by the work program.
#include "ai_squares.h"
#include "builder/work_program.h"
#include "builder_fixture.h"
#include "document/tessel_doc.h"
#include "language/language_table.h"
#include "qm_test/temp_folder.h"
#include "services/message_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace builder_test;

// Ten more than the 200 slots, which is the 10 that ends kMessage; change both together.
constexpr int kColours = 210;
constexpr const char* kMessage = "Colours without a free layer (all 200 in use), put on the first layer: 10";

// The views are copied into strings, so the texts can be compared after the command has returned.
class RecordingSink final : public MessageSink {
public:
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        messages.emplace_back(text);
        captions.emplace_back(caption);
    }
    std::vector<std::string> messages;
    std::vector<std::string> captions;
};

// Answers with the same path each time, so one object serves repeated imports, and runs the job
// before returning instead of behind a dialog.
class ChosenFile final : public ImportDialogs {
public:
    explicit ChosenFile(std::string path) : path_(std::move(path)) {}
    std::optional<ImportChoice> ChooseFile(const std::string&) override
    {
        ImportChoice choice;
        choice.path = path_;
        return choice;
    }
    bool AskDstOptions() override { return true; }
    bool AskDxfOptions() override { return true; }
    void AskPltUnit() override {}
    void RunBehindWaitDialog(const std::function<void()>& job) override { job(); }

private:
    std::string path_;
};

// Square k is 1 mm wide at x = 2k mm, in colour AiSquareColour(k).
std::vector<std::uint8_t> ProjectOfSquares(int count)
{
    CShapeList list;
    std::vector<std::unique_ptr<CShape>> shapes;
    for (int k = 0; k < count; ++k) {
        // Squares are 1 mm apart, so no two have the same bounds: square 3 spans x = 6 to 7.
        const auto x = static_cast<float>(2 * k);
        qm::Path path;
        path.AddLines(std::vector<qm::PointF>{{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}});
        path.CloseFigure();
        shapes.push_back(std::make_unique<CShape>(path));
        shapes.back()->StoreLayerColor(convert_test::AiSquareColour(k));
        list.AddTail(shapes.back().get());
    }
    std::vector<std::uint8_t> bytes = EncodeProjectFile(list, g_LayerTable, g_ProjectParams);
    // The list only borrows the shapes and is declared before the vector that owns them, so it
    // outlives them; emptying it here leaves no dangling pointers in it.
    list.RemoveAll();
    return bytes;
}

// The bounds of every laser-on stretch of the program.
std::vector<qm::RectF> CutBounds(const CShapeList& list)
{
    RecordingServices services;
    BinProgram program;
    // A function that returns a value cannot use ASSERT, so a failed build is reported and the
    // replay goes on with what the program holds.
    EXPECT_EQ(BuildWorkProgramOf(list, program, services), BuildStatus::Ok);
    EXPECT_TRUE(services.messages.empty());
    std::vector<qm::RectF> bounds;
    for (const Points& cut : ReplayProgram(program).cuts)
        bounds.push_back(BoundsOf(cut));
    return bounds;
}

// Compares all four edges, so an outline of the right size in the wrong place does not pass. The
// 0.01 mm leaves room for rounding to program units, yet is far below the 2 mm step between the
// project's squares.
bool Near(const qm::RectF& a, const qm::RectF& b)
{
    constexpr float kTolerance = 0.01f;
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance &&
           std::fabs(a.right() - b.right()) < kTolerance && std::fabs(a.bottom() - b.bottom()) < kTolerance;
}

class FullLayerTableTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        TakeLayerRefusals();
        // kMessage is the English text, so that table has to be loaded before a command reports.
        ASSERT_TRUE(g_LanguageTable.LoadFile(std::string(QM_SOURCE_DIR) +
                                             "/app/settings/language/files/lang_english.ini"));
        SetMessageSink(&sink);
        doc = std::make_unique<CTesselDoc>();
    }
    void TearDown() override
    {
        // The document goes first, while the sink is still set. The sink is a member of the
        // fixture, so the global pointer to it is cleared before the fixture dies, and later tests
        // get a default language table.
        doc.reset();
        SetMessageSink(nullptr);
        g_LanguageTable = CLanguageTable();
        BuilderTest::TearDown();
    }

    // Every shape has a layer in use and one cut of the program follows its outline.
    void ExpectEveryShapeCut()
    {
        // The count is checked first, since the loop below would pass over missing shapes without
        // a word.
        ASSERT_EQ(doc->Shapes().GetCount(), static_cast<std::size_t>(kColours));
        // The program is built once and then searched for each shape, so the order of the cuts
        // does not matter.
        const std::vector<qm::RectF> cuts = CutBounds(doc->Shapes());
        int shape = 0;
        for (const CShape* s : doc->Shapes()) {
            EXPECT_GE(s->GetLayerIndex(), 0) << "shape " << shape;
            const qm::RectF b = s->GetBoundsF();
            EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(), [&](const qm::RectF& c) { return Near(b, c); }))
                << "shape " << shape << " is not in the program";
            ++shape;
        }
    }

    qm::test::TempFolder folder;
    RecordingSink sink;
    std::unique_ptr<CTesselDoc> doc;
};

TEST_F(FullLayerTableTest, OpeningAProjectOfMoreColoursThanSlotsCutsEveryShape)
{
    const std::string path = folder.File("squares.xj");
    const std::vector<std::uint8_t> bytes = ProjectOfSquares(kColours);
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the document opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(sink.messages, std::vector<std::string>{kMessage});
    EXPECT_EQ(sink.captions, std::vector<std::string>{"Quillmark Laser Work"});
    int onSlotZero = 0;
    for (const CShape* s : doc->Shapes())
        onSlotZero += s->GetLayerIndex() == 0 ? 1 : 0;
    // 1 + 10 = 11, which leaves 199 shapes for the other 199 slots.
    EXPECT_EQ(onSlotZero, 11) << "slot 0's own colour and the ten without a slot";
    ExpectEveryShapeCut();
}

TEST_F(FullLayerTableTest, ImportingADrawingOfMoreColoursThanSlotsCutsEveryShape)
{
    const std::string path = folder.File("squares.ai");
    std::ofstream(path, std::ios::binary) << convert_test::AiSquares(kColours, true);
    ChosenFile dialogs(path);
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    EXPECT_EQ(sink.messages, std::vector<std::string>{kMessage});
    ExpectEveryShapeCut();

    // Each command reports once, however many shapes its colours have.
    ASSERT_EQ(doc->OnImport(dialogs), ImportOutcome::Imported);
    // The sink is not cleared between the imports, so the list holds one entry from each.
    EXPECT_EQ(sink.messages, (std::vector<std::string>{kMessage, kMessage}));
}

} // namespace
