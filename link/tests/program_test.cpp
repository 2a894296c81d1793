// Program store, listing and run control against the simulated controller.
#include <cstdio>
#include <mutex>

#include "test_hex.h"
#include "transfer_fixture.h"

namespace {

using ztest::hex;
using ztest::with_sequence;

// Each test runs once per transport in kBothTransports. Calls go out through handle_, while store_
// and controller_ give the simulator's side, so a result can be checked both as the caller gets it
// and as the controller holds it.
class Programs : public ztest::TransferTest {
protected:
    // Walks the find-first and find-next pair. The end of the listing is a return code of 0 with
    // an empty name, not an error code. A failing call also ends the loop; the check after it then
    // reports the failure, and the names gathered so far are still returned.
    std::vector<std::string> list()
    {
        std::vector<std::string> names;
        char name[ZENTRAC_NAME_CAPACITY];
        std::int32_t value = 0;
        int rc = QMXFindFirstProgramFile(handle_, name, &value);
        while (rc == 0 && name[0] != '\0') {
            names.emplace_back(name);
            rc = QMXFindNextProgramFile(handle_, name, &value);
        }
        EXPECT_EQ(rc, 0);
        return names;
    }
};

TEST_P(Programs, ListingReturnsEveryProgramInOrder)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 1500; ++i) {
        char name[16];
        // The names count down from job1499 to job0000, so the order of adding is the reverse of
        // alphabetical order and a sorted listing would not match.
        std::snprintf(name, sizeof name, "job%04d", 1499 - i);
        expected.emplace_back(name);
        store_.add_program(name, sim::Bytes(static_cast<std::size_t>(i % 7 + 1), 1));
    }
    EXPECT_EQ(list(), expected);
    store_.set_listing_zero_byte(true);
    EXPECT_EQ(list(), expected);
    auto log = requests_of(1016);
    // The length field 08 00 counts the 8 bytes after it, and F8 03 is 0x03F8, command 1016. The
    // sequence number comes from the log, so the comparison does not depend on how many requests
    // went before.
    EXPECT_EQ(hex(log[0].raw), with_sequence("08 46 08 00 F8 03 12 00 00 00 BE E8", log[0].sequence));
    // The reply data is a little-endian 32-bit number, 0x0FA0 = 4000, then the letters job1 with
    // no terminator.
    EXPECT_EQ(hex(sim::encode_reply(1016, 0x12, 0, sim::from_hex("A0 0F 00 00 6A 6F 62 31"))),
              "08 46 12 00 F8 03 12 00 00 00 00 00 A0 0F 00 00 6A 6F 62 31 DF F0");
}

TEST_P(Programs, SelectDeleteAndRemoveAllChangeTheStore)
{
    for (const char* n : {"a", "b", "c"})
        store_.add_program(n, sim::Bytes(4000, 2));
    ASSERT_EQ(QMXSetCurProgramFile(handle_, "b"), 0);
    EXPECT_EQ(store_.current_program(), "b");
    char name[ZENTRAC_NAME_CAPACITY] = {};
    std::int32_t value = 0;
    ASSERT_EQ(QMXGetCurProgramFile(handle_, name, &value), 0);
    EXPECT_STREQ(name, "b");
    EXPECT_EQ(value, 4000);

    // The starting value 7 is neither answer, so the checks below prove that the call wrote both
    // results.
    std::int32_t exists = 7;
    std::int32_t size = 7;
    ASSERT_EQ(QMXCheckProgramFile(handle_, "c", &exists, &size), 0);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(size, 4000);
    ASSERT_EQ(QMXDeleteProgramFile(handle_, "c"), 0);
    // Set back to 7 because a program that does not exist must report exists as 0 and leave the
    // size as the caller had it.
    size = 7;
    ASSERT_EQ(QMXCheckProgramFile(handle_, "c", &exists, &size), 0);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(size, 7);
    EXPECT_EQ(list(), (std::vector<std::string>{"a", "b"}));
    // A status refused by the controller comes back as 100000 plus that status, apart from the
    // LINK_ERR codes such as the one for a null name below.
    EXPECT_EQ(QMXSetCurProgramFile(handle_, "zz"), 100000 + sim::kStatusNoSuchName);

    ASSERT_EQ(QMXRemoveAllProgramFiles(handle_), 0);
    EXPECT_TRUE(store_.programs().empty());
    // With nothing stored the very first find call succeeds with an empty name, so the loop in
    // list() does not run.
    EXPECT_EQ(list(), std::vector<std::string>{});
    EXPECT_EQ(QMXSetCurProgramFile(handle_, nullptr), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(QMXFindFirstProgramFile(handle_, nullptr, &value), LINK_ERR_BAD_ARGUMENT);
}

TEST_P(Programs, NameLongerThanTheBufferIsRefused)
{
    const std::string long_name(300, 'q');
    store_.add_program(long_name, sim::Bytes{1});
    char name[ZENTRAC_NAME_CAPACITY + 8];
    // The filler and the -5 show that a refused name writes neither the buffer nor the value, not
    // even a cut-off name.
    std::fill(std::begin(name), std::end(name), '#');
    std::int32_t value = -5;
    EXPECT_EQ(QMXFindFirstProgramFile(handle_, name, &value), LINK_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(name[0], '#');
    EXPECT_EQ(value, -5);
    // 255 characters still fit with their terminator.
    store_.add_program(std::string(255, 'r'), sim::Bytes{1});
    // The second name is added after the refused first call, yet the next call delivers it: a name
    // that does not fit is passed over and does not end the listing.
    EXPECT_EQ(QMXFindNextProgramFile(handle_, name, &value), 0);
    EXPECT_EQ(std::string(name), std::string(255, 'r'));
}

TEST_P(Programs, RunPauseContinueStopDriveTheState)
{
    store_.add_program("job1", sim::Bytes(36, 0));
    ASSERT_EQ(QMXSetCurProgramFile(handle_, "job1"), 0);
    std::vector<int> states;
    // A failed assertion in here leaves only the lambda, so the test would go on with one state
    // fewer in the list.
    auto record = [&] {
        unsigned char s = 0;
        ASSERT_EQ(QMXGetState(handle_, &s), 0);
        states.push_back(s);
    };
    record();
    // An empty name starts the program selected above. The request checked below carries no name:
    // its length of 6 is two bytes each for command, sequence number and checksum.
    ASSERT_EQ(QMXRunProgramFile(handle_, ""), 0);
    record();
    ASSERT_EQ(QMXPause(handle_), 0);
    record();
    ASSERT_EQ(QMXContinueRun(handle_), 0);
    record();
    ASSERT_EQ(QMXStop(handle_), 0);
    record();
    // Read in order: 1 before the run, 3 while running, 5 after the pause, 3 after continuing and
    // 1 after the stop.
    EXPECT_EQ(states, (std::vector<int>{1, 3, 5, 3, 1}));
    auto run = requests_of(1003);
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(hex(run[0].raw), with_sequence("08 46 06 00 EB 03 0D 00 A7 7B", run[0].sequence));

    ASSERT_EQ(QMXRunProgramFile(handle_, "job1"), 0);
    record();
    EXPECT_EQ(states.back(), 3);
    EXPECT_EQ(QMXRunProgramFile(handle_, "none"), 100000 + sim::kStatusNoSuchName);
    EXPECT_EQ(QMXRunProgramFile(handle_, nullptr), LINK_ERR_BAD_ARGUMENT);

    // The temporary program, and one run straight from memory.
    const std::uint8_t program[36] = {};
    // The stops here and before the run from memory are needed because a state of 3 left by the
    // previous run would hide a start that did nothing.
    ASSERT_EQ(QMXStop(handle_), 0);
    ASSERT_EQ(QMXDownMemProgramToTemp(handle_, program, sizeof program), 0);
    ASSERT_EQ(QMXRunTempFile(handle_), 0);
    record();
    ASSERT_EQ(QMXStop(handle_), 0);
    ASSERT_EQ(QMXDownMemProgramToRamAndRun(handle_, program, sizeof program), 0);
    record();
    EXPECT_EQ(states.back(), 3);
    // The last two entries are the temporary run and the run from memory, since the stop between
    // them is not recorded.
    EXPECT_EQ(states[states.size() - 2], 3);

    std::int32_t space = 0;
    ASSERT_EQ(QMXCheckRemainProgramSpace(handle_, &space), 0);
    // job1, the temporary program and the one run from memory have 36 bytes each, but only 36 in
    // all are taken off: 8388608 - 36 = 8388572.
    EXPECT_EQ(space, 8 * 1024 * 1024 - 36);
    EXPECT_EQ(QMXGetCurRunningLine(handle_, nullptr), LINK_ERR_BAD_ARGUMENT);
}

TEST_P(Programs, ShortRepliesAndFixedMessages)
{
    // A check reply of two data bytes is garbled, not read past its end.
    controller_.script(1015, {sim::Fault::Kind::TruncatedData, 2});
    std::int32_t exists = 7;
    EXPECT_EQ(QMXCheckProgramFile(handle_, "x", &exists, nullptr), LINK_ERR_NO_TRANSPORT);
    EXPECT_EQ(exists, 7);

    // File parameters: 34 bytes, the name cut to 15 characters, reserved bytes zero.
    // The handler runs on the simulator's thread.
    std::mutex seen_lock;
    sim::Bytes seen;
    // The 34 is the length field: 28 bytes of payload (three 4-byte fields and a 16-byte name)
    // plus 6 for command, sequence number and checksum.
    controller_.set_command(205, {34, [&](sim::ControllerModel&, const sim::Request& r) {
                                      std::lock_guard lock(seen_lock);
                                      seen = r.payload;
                                      return sim::Answer{};
                                  }});
    controller_.set_command(204, {34, [](sim::ControllerModel&, const sim::Request&) {
                                      // Little-endian 0x42C80000 is the 32-bit float 100.0.
                                      return sim::Answer{0, sim::from_hex("00 00 C8 42")};
                                  }});
    ASSERT_EQ(QMXSetFileParaInt(handle_, "abcdefghijklmnopqrst", 3, 0x01020304), 0);
    std::unique_lock lock(seen_lock);
    EXPECT_EQ(hex(seen), "03 00 00 00 04 03 02 01 00 00 00 00 "
                         "61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 00");
    lock.unlock();
    float f = 0;
    ASSERT_EQ(QMXGetFileParaFloat(handle_, "a", 3, &f), 0);
    EXPECT_EQ(f, 100.0f);

    // Message log: empty flag-0 replies end the reading.
    controller_.set_command(1222, {6, [](sim::ControllerModel&, const sim::Request&) {
                                       return sim::Answer{0, sim::Bytes{0}};
                                   }});
    char text[8192];
    // Starts at 99 so that the 0 checked below must have been written by the call.
    std::uint32_t total = 99;
    EXPECT_EQ(QMXReadMessage(handle_, text, sizeof text, &total), 0);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(QMXCheckProgramSyntax("G0", text), 0);
}

INSTANTIATE_TEST_SUITE_P(Over, Programs, ztest::kBothTransports, ztest::transport_name);

} // namespace
