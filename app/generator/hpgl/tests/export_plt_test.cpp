/*
 * Exports small drawings to a temporary directory and checks the files byte for byte or by their
 * body after the header. The fixture resets the global settings and the layer index before and
 * after each test, because the exporter reads its layers from global state. Tests set up layers
 * first, then add shapes in matching colours and export.
 */
#include "hpgl/export_plt.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"
#include "../../builder/tests/shape_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps line ends as written, so the comparison sees the real bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExportPltTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllSettingsToDefaults();
        InvalidateLayerIndex();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("qm_plt_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        drawing.MakeDocument();
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        ResetAllSettingsToDefaults();
        InvalidateLayerIndex();
    }
    static void UseLayer(int slot, qm::COLORREF color, int key)
    {
        g_LayerTable[static_cast<std::size_t>(slot)].InUse = 1;
        g_LayerTable[static_cast<std::size_t>(slot)].Color = color;
        g_LayerTable[static_cast<std::size_t>(slot)].OrderKey = key;
        InvalidateLayerIndex();
    }
    fs::path dir_;
    builder_test::TestDrawing drawing;
};

TEST_F(ExportPltTest, SquareOfTheDocumentIsTheGoldenFile)
{
    UseLayer(0, 0x0000FF, 0);
    drawing.Add(0x0000FF, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const fs::path out = dir_ / "square.plt";
    ASSERT_EQ(ExportPlt(drawing.list, out.string(), 1016.0f), 1);
    EXPECT_EQ(ReadFile(out), ReadFile(fs::path(QM_SOURCE_DIR) / "app/generator/hpgl/tests/data/square.plt"));
}

TEST_F(ExportPltTest, PensFollowSlotOrderAndIncludeLayersNotOutput)
{
    // The order keys run against the slots, so the expected text shows that pens follow the slot
    // and not the key.
    UseLayer(0, 0x0000FF, 2);
    UseLayer(1, 0x00FF00, 1);
    UseLayer(2, 0xFF0000, 0);
    g_LayerTable[2].Output = 0;
    drawing.Add(0xFF0000, {{0, 0}, {1, 0}}, false);
    drawing.Add(0x0000FF, {{0, 0}, {2, 0}}, false);
    const fs::path out = dir_ / "pens.plt";
    ASSERT_EQ(ExportPlt(drawing.list, out.string(), 1016.0f), 1);
    const std::string text = ReadFile(out);
    const std::string body = text.substr(text.find("SP1;"));
    // At 40 units per mm the lines of 2 and 1 end at 80 and 40. Slot 1 has no shapes and yields a
    // bare SP2, and the shape added first comes out last because its layer is in slot 2.
    EXPECT_EQ(body, "SP1;\nLT;\nPU0 0;\nPD80 0;\nSP2;\nSP3;\nLT;\nPU0 0;\nPD40 0;\nSP0;");
}

TEST_F(ExportPltTest, FailedExportLeavesNoFile)
{
    UseLayer(0, 0x0000FF, 0);
    drawing.Add(0x0000FF, {{0, 0}, {1e8f, 0}}, false); // beyond plotter integers
    // 1e8 mm times 40 is 4e9, above the 32-bit limit of 2147483647, so formatting fails before a
    // file is opened.
    EXPECT_EQ(ExportPlt(drawing.list, (dir_ / "far.plt").string(), 1016.0f), 0);
    EXPECT_EQ(ExportPlt(drawing.list, (dir_ / "none" / "x.plt").string(), 1016.0f), 0);
    EXPECT_TRUE(fs::is_empty(dir_));
}

} // namespace
