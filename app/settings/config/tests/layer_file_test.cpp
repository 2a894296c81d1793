/*
 * Checks the binary layer file against images built byte by byte, and the lookup of the program's
 * folder. The layer tests start from a block of default records, patch chosen offsets, load the
 * result into g_LayerTable and then look at the table or at the file saved from it. The table is
 * global, so the fixture resets all settings before and after a test.
 */
#include "config/config_files.h"

#include "qm_test/temp_folder.h"
#include "settings/layer_param_codec.h"
#include "settings/settings_globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using qm::test::ReadAll;
using qm::test::TempFolder;
using qm::test::WriteAll;

class LayerFile : public ::testing::Test {
protected:
    void SetUp() override { ResetAllSettingsToDefaults(); }
    void TearDown() override { ResetAllSettingsToDefaults(); }

    // The default table as stored, built from the codec of one record.
    static std::string DefaultFile()
    {
        const auto record = EncodeLayerParam(LayerParam{});
        std::string file;
        for (std::size_t i = 0; i < kLayerCount; ++i)
            file.append(reinterpret_cast<const char*>(record.data()), record.size());
        return file;
    }

    // Stores the value low byte first, whatever the host's byte order: 0x010203 becomes 03 02 01
    // 00.
    static void PutInt(std::string& file, std::size_t at, std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    static void PutDouble(std::string& file, std::size_t at, double v)
    {
        // Copying the bits into an integer lets the shifts below fix the byte order, low byte
        // first, also for NaN and infinity.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }

    TempFolder folder_;
    std::string path_ = folder_.File("Layers.cfg");
};

TEST_F(LayerFile, DefaultTableIsOneBlockOfAllRecords)
{
    ASSERT_TRUE(SaveLayerFile(path_));
    const std::string file = ReadAll(path_);
    EXPECT_EQ(file.size(), kLayerFileSize);
    EXPECT_EQ(file, DefaultFile());
}

TEST_F(LayerFile, ReservedBytesRoundTripByteForByte)
{
    std::string file = DefaultFile();
    // Offsets count from the start of a record; a sum is the start of a nested block plus the
    // offset inside it. {24 + 88, 80} covers bytes 112 to 191 and so ends where the block at 192
    // begins.
    const struct {
        std::size_t offset, size;
    } reserved[] = {{20, 4}, {24 + 49, 7}, {24 + 88, 80}, {192 + 32, 8}, {192 + 72, 40},
                    {304 + 56, 8}, {304 + 72, 64}, {440 + 40, 64}, {548, 4}, {552, 56}};
    for (std::size_t slot = 0; slot < kLayerCount; ++slot) {
        for (const auto& r : reserved)
            std::memset(file.data() + slot * kLayerParamSize + r.offset, 0xA5, r.size);
        // Gives the slots different colours, so a record loaded into the wrong slot shows up; slot
        // 7 holds 0x070E15.
        PutInt(file, slot * kLayerParamSize + 4, static_cast<std::int32_t>(slot * 0x010203));
        // Cycles through modes 0 to 3, which the load must leave alone for the files to match.
        PutInt(file, slot * kLayerParamSize + 16, static_cast<std::int32_t>(slot % 4));
    }
    WriteAll(path_, file);
    LoadLayerFile(path_);
    EXPECT_EQ(g_LayerTable[7].Color, 7u * 0x010203u);
    ASSERT_TRUE(SaveLayerFile(path_));
    // The match also relies on the default records already holding what a load forces: InUse 0,
    // Output 1 and Times 1.
    EXPECT_EQ(ReadAll(path_), file);
}

TEST_F(LayerFile, LoadNormalisesUseOutputPassesModeAndDamagedSteps)
{
    std::string file = DefaultFile();
    const std::size_t slot = 3 * kLayerParamSize;
    PutInt(file, slot + 0, 1);      // InUse
    PutInt(file, slot + 12, 0);     // Output
    PutInt(file, slot + 16, 9);     // WorkMode
    PutInt(file, slot + 544, 500);  // Times
    PutDouble(file, slot + 192 + 24, 0.0);                                       // EngraveStepLen
    PutDouble(file, slot + 304 + 48, -1.0);                                      // GradeStepLength
    PutDouble(file, slot + 440 + 16, std::numeric_limits<double>::quiet_NaN());  // Interval
    PutDouble(file, slot + 24 + 0, std::numeric_limits<double>::infinity());     // CutSpeed
    // Slot 1 gets a valid mode, to show that only modes out of range fall back to WORK_MODE_CUT.
    PutInt(file, kLayerParamSize + 16, 3);
    WriteAll(path_, file);
    LoadLayerFile(path_);

    const LayerParam& layer = g_LayerTable[3];
    EXPECT_EQ(layer.InUse, 0);
    EXPECT_EQ(layer.Output, 1);
    EXPECT_EQ(layer.WorkMode, WORK_MODE_CUT);
    EXPECT_EQ(layer.Times, 1);
    // Steps of zero and below come back as 0.0001, while the NaN interval and the infinite speed
    // are replaced by 2.5 and 40.0.
    EXPECT_EQ(layer.EngraveParam.EngraveStepLen, 0.0001);
    EXPECT_EQ(layer.GradeParam.GradeStepLength, 0.0001);
    EXPECT_EQ(layer.HoleParam.Interval, 2.5);
    EXPECT_EQ(layer.CutParam.CutSpeed, 40.0);
    EXPECT_EQ(g_LayerTable[1].WorkMode, WORK_MODE_HOLE);
}

TEST_F(LayerFile, FileOfAnyOtherLengthLeavesTheTable)
{
    // Empty, one byte short and one byte long: the size must match exactly, so a longer file is
    // not read as far as it fits.
    for (std::size_t size : {std::size_t{0}, kLayerFileSize - 1, kLayerFileSize + 1}) {
        ResetAllSettingsToDefaults();
        g_LayerTable[5].Color = 0x123456;
        g_LayerTable[5].InUse = 1;
        std::string file = DefaultFile();
        file.resize(size, '\0');
        WriteAll(path_, file);
        LoadLayerFile(path_);
        EXPECT_EQ(g_LayerTable[5].Color, 0x123456u) << size;
        // The colour stays but InUse is cleared, because normalising runs on the kept table as
        // well.
        EXPECT_EQ(g_LayerTable[5].InUse, 0) << size;
    }
    g_LayerTable[5].InUse = 1;
    LoadLayerFile(folder_.File("absent.cfg"));
    EXPECT_EQ(g_LayerTable[5].InUse, 0);
}

TEST_F(LayerFile, FailedSaveKeepsTheOldFile)
{
    WriteAll(path_, "old");
    // A directory occupies the first target and the second lies in a folder that does not exist,
    // so neither save can succeed.
    std::filesystem::create_directory(folder_.File("Layers.cfg.dir"));
    EXPECT_FALSE(SaveLayerFile(folder_.File("Layers.cfg.dir")));
    EXPECT_FALSE(SaveLayerFile(folder_.File("missing/Layers.cfg")));
    EXPECT_EQ(ReadAll(path_), "old");
}

} // namespace

namespace {

TEST(ProgramFolder, HoldsTheRunningProgram)
{
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "settings_config_tests"));
}

} // namespace
