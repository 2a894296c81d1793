// AI drawings whose groups lie beyond the colour table, read through the
// import library: those groups are imported in colour 0.
#include "ai_squares.h"
#include "convert/import_file.h"
#include "import_fixture.h"
#include "qm_test/temp_folder.h"

#include <fstream>
#include <set>

using namespace convert_test;

namespace {

ImportFileResult ImportText(const std::string& text, OwnedList& out)
{
    qm::test::TempFolder folder;
    const std::string path = folder.File("drawing.ai");
    std::ofstream(path, std::ios::binary) << text;
    return ReadImportFile(path, out.list);
}

TEST(AiColourGroups, PathsWithoutAColourOperatorAreImportedBlack)
{
    OwnedList out;
    const ImportFileResult result = ImportText(AiSquares(3, false), out);
    EXPECT_EQ(result.status, ImportStatus::Ok);
    ASSERT_EQ(out.list.GetCount(), 3u);
    for (const CShape* shape : out.list) {
        EXPECT_EQ(shape->GetColor(), 0u);
        EXPECT_TRUE(Closed(*shape));
    }
}

TEST(AiColourGroups, ColoursPastTheLibrarysTableAreImportedBlack)
{
    // The library keeps 300 colours; the 301st square's group has no entry.
    OwnedList out;
    const ImportFileResult result = ImportText(AiSquares(301, true), out);
    EXPECT_EQ(result.status, ImportStatus::Ok);
    ASSERT_EQ(out.list.GetCount(), 301u);
    std::multiset<qm::COLORREF> colours;
    for (const CShape* shape : out.list)
        colours.insert(shape->GetColor());
    std::multiset<qm::COLORREF> expected{0u};
    for (int k = 0; k < 300; ++k)
        expected.insert(AiSquareColour(k));
    EXPECT_EQ(colours, expected);
}

} // namespace
