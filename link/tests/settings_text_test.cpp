// Settings text: the whole text as a transfer, single settings read back
// key by key, and numbers that ignore the process locale.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "qm_test/comma_locale.h"
#include "test_hex.h"
#include "transfer_fixture.h"

namespace {

using ztest::hex;
using ztest::with_sequence;
using qm::test::CommaLocale;

class SettingsText : public ztest::TransferTest {};

// Mixes line ends on purpose: CR LF, a doubled CR before LF, and a bare LF.
const char kText[] = "MachineName=QX-1390\r\n"
                     "JogSpeed1=300\r\n"
                     "UnitPulses1=0.0031875\r\r\n"
                     "ArcDecSpeed1=-12\n";

// Reads each of the four settings by the call for its type. Only the expected name is a parameter,
// because the string call can keep a trailing carriage return while the numbers must come out the
// same with any ending. A failed assertion leaves this helper, not the test that called it.
void read_back_all(ControllerHandle h, const char* name)
{
    char text[64] = {};
    ASSERT_EQ(QMXGetSettingString(h, "MachineName", text, sizeof text), 0);
    EXPECT_STREQ(text, name);
    std::int32_t speed = 0;
    ASSERT_EQ(QMXGetSettingInt(h, "JogSpeed1", &speed), 0);
    EXPECT_EQ(speed, 300);
    double unit = 0;
    ASSERT_EQ(QMXGetSettingDouble(h, "UnitPulses1", &unit), 0);
    EXPECT_DOUBLE_EQ(unit, 0.0031875);
    // Axis 0 is the key UnitPulses1: the calls count axes from 0, the keys from 1.
    ASSERT_EQ(QMXGetUnitPulses(h, 0, &unit), 0);
    EXPECT_DOUBLE_EQ(unit, 0.0031875);
    std::int32_t arc = 0;
    ASSERT_EQ(QMXGetSettingInt(h, "ArcDecSpeed1", &arc), 0);
    EXPECT_EQ(arc, -12);
}

TEST_P(SettingsText, DownloadedTextReadsBackWithEveryEnding)
{
    // The size leaves out the terminator, so the transfer holds text only.
    ASSERT_EQ(QMXDownMemSetting(handle_, kText, sizeof kText - 1), 0);
    const auto settings = store_.settings();
    // Both carriage returns before the line feed must be gone from the stored value.
    EXPECT_EQ(settings.at("UnitPulses1"), "0.0031875");
    EXPECT_EQ(settings.size(), 4u);
    for (auto ending : {sim::ValueEnding::None, sim::ValueEnding::CrLf, sim::ValueEnding::Lf, sim::ValueEnding::Cr}) {
        for (bool zero : {false, true}) {
            // Gives every pair its own number: ending times two, plus one when the zero byte is
            // on.
            SCOPED_TRACE(static_cast<int>(ending) * 2 + zero);
            store_.set_value_ending(ending, zero);
            // A lone carriage return is not a line end: the string keeps it.
            const char* name = ending == sim::ValueEnding::Cr ? "QX-1390\r" : "QX-1390";
            read_back_all(handle_, name);
            // The second pass reads the same values while the process locale has a decimal comma,
            // where a locale-dependent parser would stop 0.0031875 at the point.
            CommaLocale comma;
            if (comma.active())
                read_back_all(handle_, name);
        }
    }
    // Comes after the loops so that the checks under the ordinary locale have run in any case
    // before the test is marked as skipped.
    if (!CommaLocale().active())
        GTEST_SKIP() << "read back under the C locale only: no locale with a decimal comma could be made";
}

TEST_P(SettingsText, StringReaderStripsOnlyALineEnd)
{
    struct Case {
        std::string value;
        sim::ValueEnding ending;
        int size;
        std::string delivered;
    };
    // A buffer of 8 gets 7 characters and the terminator, and the call still returns 0: cutting to
    // the caller's size is no error here.
    const Case cases[] = {
        {"300", sim::ValueEnding::CrLf, 64, "300"},
        {"300", sim::ValueEnding::Lf, 64, "300"},
        {"300", sim::ValueEnding::Cr, 64, "300\r"},
        {"abcdefghij", sim::ValueEnding::None, 8, "abcdefg"},
        {std::string(255, 'v'), sim::ValueEnding::None, 300, std::string(255, 'v')},
    };
    for (const auto& c : cases) {
        store_.set_setting("K", c.value);
        store_.set_value_ending(c.ending, false);
        char buffer[300];
        ASSERT_EQ(QMXGetSettingString(handle_, "K", buffer, c.size), 0) << c.value;
        EXPECT_EQ(std::string(buffer), c.delivered);
    }
    char buffer[300] = {};
    // One character more than the last case above. This limit is on the value itself, since the
    // 300-byte buffer would have room for it.
    store_.set_setting("K", std::string(256, 'v'));
    EXPECT_EQ(QMXGetSettingString(handle_, "K", buffer, sizeof buffer), LINK_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(QMXGetSettingString(handle_, "K", buffer, 0), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(QMXGetSettingString(handle_, std::string(254, 'k').c_str(), buffer, 10), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(QMXGetSettingString(handle_, nullptr, buffer, 10), LINK_ERR_BAD_ARGUMENT);

    // Lenient numbers: text that is no number leaves an integer alone and reads as 0.0.
    store_.set_setting("K", "abc");
    std::int32_t i = 42;
    EXPECT_EQ(QMXGetSettingInt(handle_, "K", &i), 0);
    EXPECT_EQ(i, 42);
    // Too large for 32 bits, whose maximum is 2147483647. It is treated like text that is no
    // number: success, with the 42 kept.
    store_.set_setting("K", "99999999999");
    EXPECT_EQ(QMXGetSettingInt(handle_, "K", &i), 0);
    EXPECT_EQ(i, 42);
    // Starts at 5 to show the difference from the integer call: here the text without a number
    // overwrites the result with 0.0.
    double d = 5;
    store_.set_setting("K", "abc");
    EXPECT_EQ(QMXGetSettingDouble(handle_, "K", &d), 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(QMXGetSettingInt(handle_, "Missing", &i), 100000 + sim::kStatusNoSuchName);
}

TEST_P(SettingsText, SettersSendLocaleFreeText)
{
    // Stays in force for the whole test, so the setters format their numbers under the decimal
    // comma.
    CommaLocale comma;
    ASSERT_EQ(QMXSetUnitPulses(handle_, 2, 100.0), 0);
    ASSERT_EQ(QMXSetZeroSpeed(handle_, 0, 500), 0);
    ASSERT_EQ(QMXSetLocateAcceleration(handle_, 1, -7), 0);
    EXPECT_EQ(store_.settings().at("UnitPulses3"), "100.000000");
    EXPECT_EQ(store_.settings().at("ZeroSpeed1"), "500");
    EXPECT_EQ(store_.settings().at("ACC2"), "-7");
    auto log = requests_of(1022);
    ASSERT_EQ(log.size(), 3u);
    // The length 0x1D is 29: 22 characters of UnitPulses3=100.000000, a terminating zero, and 6
    // bytes for command, sequence number and checksum.
    EXPECT_EQ(hex(log[0].raw), with_sequence("08 46 1D 00 FE 03 08 00 55 6E 69 74 50 75 6C 73 65 73 33 3D 31 30 30 2E "
                                             "30 30 30 30 30 30 00 CC A5",
                                             log[0].sequence));
    EXPECT_EQ(hex(log[1].raw), with_sequence("08 46 15 00 FE 03 07 00 5A 65 72 6F 53 70 65 65 64 31 3D 35 30 30 00 0A 7C",
                                             log[1].sequence));
    std::int32_t acc = 0;
    ASSERT_EQ(QMXGetLocateAcceleration(handle_, 1, &acc), 0);
    EXPECT_EQ(acc, -7);
    ASSERT_EQ(QMXSetUnitPulses(handle_, 0, 1e308), 0); // 309 digits, no overflow
    // 309 digits, the point and 6 decimals make 316 characters, so the text buffer has to be sized
    // for the largest doubles.
    EXPECT_EQ(store_.settings().at("UnitPulses1").size(), 316u);
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma could be made";
}

TEST_P(SettingsText, CommandTerminatesShortReplies)
{
    store_.set_setting("JogSpeed1", "300");
    store_.set_value_ending(sim::ValueEnding::CrLf, false);
    char reply[16];
    // Without a zero anywhere in the buffer, the string comparison below holds only if the call
    // adds the terminator.
    std::fill(std::begin(reply), std::end(reply), '#');
    ASSERT_EQ(QMXCommand(handle_, "JogSpeed1=?", reply, sizeof reply), 0);
    // The line end stays in the reply, unlike with QMXGetSettingString, which strips it.
    EXPECT_STREQ(reply, "300\r\n");
    EXPECT_EQ(QMXCommand(handle_, "JogSpeed1=?", reply, 3), LINK_ERR_BUFFER_TOO_SMALL);
    // A null buffer of size 0 is allowed and means the caller does not want the reply text.
    EXPECT_EQ(QMXCommand(handle_, "JogSpeed1=?", nullptr, 0), 0);
    EXPECT_EQ(QMXCommand(handle_, std::string(4086, 'x').c_str(), nullptr, 0), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(QMXCommand(handle_, nullptr, reply, 4), LINK_ERR_BAD_ARGUMENT);
    // Status 17 has an error code of its own and is not returned as 100000 + 17.
    controller_.script(1022, {sim::Fault::Kind::Status, 17});
    EXPECT_EQ(QMXCommand(handle_, "X=1", nullptr, 0), LINK_ERR_NOT_SUPPORTED);
}

INSTANTIATE_TEST_SUITE_P(Over, SettingsText, ztest::kBothTransports, ztest::transport_name);

} // namespace
