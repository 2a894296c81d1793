// Saving and loading under a comma-decimal locale, as a desktop program runs
// once its toolkit has put the user's locale in force.
#include "config/config_files.h"

#include "config_goldens.h"
#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using qm::test::ReadAll;
using qm::test::TempFolder;

// Puts the process under a locale that prints 0.5 as "0,5", building that locale with localedef
// when it is not there yet. Number formatting that followed the locale would then write commas
// into the files and fail the tests.
class CommaDecimalLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string root = QM_LOCALE_DIR;
        const std::string locale = root + "/de_DE.UTF-8";
        // A locale built by an earlier run is used again.
        if (!std::filesystem::exists(locale + "/LC_NUMERIC")) {
            std::filesystem::create_directories(root);
            const std::string command = "localedef -i de_DE -f UTF-8 '" + locale + "' >/dev/null 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << "cannot build the de_DE.UTF-8 locale";
        }
        // LOCPATH must be set before setlocale, which searches that folder for the locale.
        ASSERT_EQ(::setenv("LOCPATH", root.c_str(), 1), 0);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale not usable";
        // A successful setlocale does not prove that the decimal sign changed, so one number is
        // printed to make sure.
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        ASSERT_STREQ(probe, "0,5") << "the locale does not use a decimal comma";
    }
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaDecimalLocale, WritesPointDecimalsAndReadsThemBack)
{
    TempFolder folder;
    const std::string path = folder.File("syscfg.ini");
    ASSERT_TRUE(WriteSysConfigFile(path, SysConfig{}));
    EXPECT_EQ(ReadAll(path), config_test::kDefaultSysConfigIni);

    SysConfig config;
    config.WorkBench.PulseUnitY = 0.0025;
    // Only rows below the count are written and read, so row 0 needs a count of at least 1.
    config.LaserVectorCut.CLSCount = 1;
    config.LaserVectorCut.CircleSpeedRows[0] = {0.25, 1.5, 12.75};
    config.AddInOutLead.OutAngle = -30.5;
    ASSERT_TRUE(WriteSysConfigFile(path, config));
    SysConfig back;
    // Starts from a value other than the default, so 0.0031875 below can only have come from the
    // file.
    back.WorkBench.PulseUnitX = 1.0;
    ReadSysConfigFile(path, back);
    EXPECT_EQ(back.WorkBench.PulseUnitX, 0.0031875);
    EXPECT_EQ(back.WorkBench.PulseUnitY, 0.0025);
    EXPECT_EQ(back.LaserVectorCut.CircleSpeedRows[0].EndR, 1.5);
    EXPECT_EQ(back.LaserVectorCut.CircleSpeedRows[0].Speed, 12.75);
    EXPECT_EQ(back.AddInOutLead.OutAngle, -30.5);

    SoftConfig soft;
    soft.OverlapErrLen = 0.25f;
    ASSERT_TRUE(WriteSoftConfigFile(folder.File("softcfg.ini"), soft, 2));
    SoftConfig softBack;
    std::int32_t headPos = 0;
    ReadSoftConfigFile(folder.File("softcfg.ini"), softBack, headPos);
    EXPECT_EQ(softBack.OverlapErrLen, 0.25f);
    // This field was left at its default, so it shows a double of the soft file making the trip as
    // well.
    EXPECT_EQ(softBack.PluseUnitCalDistance1, 20.4);
    EXPECT_EQ(headPos, 2);
}

} // namespace
