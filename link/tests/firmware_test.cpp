// Firmware files: parsing and checks, then the update against the simulated
// controller, which restarts afterwards.
#include <filesystem>
#include <fstream>

#include "firmware_file.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;
using ztest::pattern;

// Stores v low byte first, so 241 becomes F1 00 00 00. The buffer must already reach at + 4, as
// nothing here grows it.
void put32(sim::Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Swaps the two halves of each byte, 0x4A to 0xA4. Doing it twice gives the input back, so the
// same function makes the stored form and the expected plain form.
sim::Bytes swapped(sim::Bytes b)
{
    for (auto& v : b)
        v = static_cast<std::uint8_t>((v << 4) | (v >> 4));
    return b;
}

// A two-part file whose header claims the given lengths, holding body bytes.
sim::Bytes two_part(std::uint32_t id, std::uint32_t kind, std::uint32_t len1, std::uint32_t len2,
                    const sim::Bytes& body)
{
    // The header is 28 bytes: id at 0, kind at 8, the part lengths at 12 and 16, the rest zero.
    // The lengths are not taken from body, so a test can make them disagree.
    sim::Bytes file(28);
    put32(file, 0, id);
    put32(file, 8, kind);
    put32(file, 12, len1);
    put32(file, 16, len2);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Runs each update test over both transports with one temporary file name per process. write()
// replaces the file's contents, so one test can try several files in turn.
class Firmware : public ztest::TransferTest {
protected:
    void TearDown() override
    {
        // Removing a file that was never written is no error.
        fs::remove(path_);
        TransferTest::TearDown();
    }
    const char* write(const sim::Bytes& b)
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the library opens it.
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                     static_cast<std::streamsize>(b.size()));
        return path_.c_str();
    }
    fs::path path_ = fs::temp_directory_path() / ("zentrac_fw_" + std::to_string(::getpid()) + ".wfz");
};

TEST(FirmwareFile, HeaderChecks)
{
    const sim::Bytes body = pattern(300);
    struct Case {
        const char* what;
        sim::Bytes file;
        bool ok;
    };
    sim::Bytes short_body(body.begin(), body.end() - 1);
    sim::Bytes long_body = body;
    long_body.push_back(0);
    // 28 + 100 + 200 is 328, and the size must match exactly, so a byte less or more is refused.
    // The empty part is refused although 28 + 0 + 300 also makes 328.
    const Case cases[] = {
        {"parts 100 and 200 in 328 bytes", two_part(241, 4, 100, 200, body), true},
        {"327 bytes", two_part(241, 4, 100, 200, short_body), false},
        {"329 bytes", two_part(241, 4, 100, 200, long_body), false},
        {"lengths that wrap 32 bits", two_part(241, 4, 0xFFFFFFF0u, 0x20 + 300, body), false},
        {"an empty part", two_part(241, 4, 0, 300, body), false},
        {"shorter than the header", sim::Bytes(27), false},
    };
    for (const auto& c : cases) {
        zentrac::FirmwareImage image;
        EXPECT_EQ(zentrac::ParseFirmwareFile(c.file, 2, image), c.ok) << c.what;
    }
    zentrac::FirmwareImage image;
    ASSERT_TRUE(zentrac::ParseFirmwareFile(two_part(241, 4, 100, 200, body), 2, image));
    ASSERT_EQ(image.parts.size(), 2u);
    EXPECT_EQ(image.parts[1], swapped(sim::Bytes(body.begin() + 100, body.end())));
    sim::Bytes one = {0x4A};
    zentrac::SwapNibbles(one);
    EXPECT_EQ(one[0], 0xA4);
}

TEST_P(Firmware, TwoPartsReachTheControllerWhichRestarts)
{
    const sim::Bytes part1 = pattern(100, 1);
    const sim::Bytes part2 = pattern(200, 2);
    // The file holds the swapped form; the controller must receive the plain parts, part 1 under
    // 1420 and then part 2 under 1400.
    sim::Bytes body = swapped(part1);
    const sim::Bytes stored2 = swapped(part2);
    body.insert(body.end(), stored2.begin(), stored2.end());
    ASSERT_EQ(QMXDownFirmWare2(handle_, write(two_part(241, 4, 100, 200, body))), 0);
    EXPECT_EQ(QMXGetProgress(handle_), 0.0f);
    auto commits = store_.commits();
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[0].code, 1420);
    EXPECT_EQ(commits[0].data, part1);
    EXPECT_EQ(commits[1].code, 1400);
    EXPECT_EQ(commits[1].data, part2);
    EXPECT_EQ(store_.restarts(), 1);

    // The controller goes away; it is found again on a new link.
    unsigned char state = 0;
    ASSERT_EQ(QMXSetTimeOut(handle_, 50), 0);
    EXPECT_NE(QMXGetState(handle_, &state), 0);
    // The simulator sees the disconnect in its own time, so the count is waited for before the
    // controller is brought back.
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.disconnects() == 1; }));
    controller_back();
    open();
    ASSERT_EQ(QMXGetState(handle_, &state), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(controller_.connections(), 2);
}

TEST_P(Firmware, BadFilesAreRefusedBeforeAnyPartIsSent)
{
    const sim::Bytes body = pattern(300);
    sim::Bytes one_part(16);
    put32(one_part, 0, 241);
    put32(one_part, 8, 4);
    put32(one_part, 12, 300);
    one_part.insert(one_part.end(), body.begin(), body.end());
    struct Case {
        const char* what;
        sim::Bytes file;
        int two_parts_rc;
        std::size_t id_queries;
    };
    // A wrong size is refused before the hardware id is asked for with 1062, a wrong id or kind
    // after it. 241 + 65536 cut to 16 bits would be 241 and match, so the id has to be compared
    // whole.
    const Case cases[] = {
        {"327 bytes", two_part(241, 4, 100, 199, body), LINK_ERR_FIRMWARE_FILE, 0},
        {"lengths past 2^32", two_part(241, 4, 0xFFFFFFF0u, 0x20 + 300, body), LINK_ERR_FIRMWARE_FILE, 0},
        {"other hardware", two_part(240, 4, 100, 200, body), LINK_ERR_FIRMWARE_HARDWARE, 1},
        {"hardware id over 16 bits", two_part(241 + 65536, 4, 100, 200, body), LINK_ERR_FIRMWARE_HARDWARE, 1},
        {"kind 3", two_part(241, 3, 100, 200, body), LINK_ERR_FIRMWARE_FILE, 1},
    };
    for (const auto& c : cases) {
        const std::size_t before = controller_.count(1062);
        EXPECT_EQ(QMXDownFirmWare2(handle_, write(c.file)), c.two_parts_rc) << c.what;
        EXPECT_EQ(controller_.count(1062) - before, c.id_queries) << c.what;
    }
    // Must come before the one-part download, which sends 1400 itself.
    EXPECT_EQ(controller_.count(1420) + controller_.count(1400), 0u);
    EXPECT_EQ(QMXDownFirmWare2(handle_, "/nonexistent.wfz"), LINK_ERR_BAD_ARGUMENT);

    // The one-part form: 16 + n bytes, sent with 1400 alone.
    ASSERT_EQ(QMXDownFirmWare(handle_, write(one_part)), 0);
    // A count of one also shows that no refused file was committed.
    ASSERT_EQ(store_.commits().size(), 1u);
    EXPECT_EQ(store_.commits()[0].data, swapped(body));
}

INSTANTIATE_TEST_SUITE_P(Over, Firmware, ztest::kBothTransports, ztest::transport_name);

} // namespace
