// Downloads and uploads against the simulated controller.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "link_registry.h"
#include "message_builders.h"
#include "test_hex.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;
using sim::Fault;
using ztest::hex;
using ztest::pattern;
using ztest::with_sequence;

class Transfers : public ztest::TransferTest {
protected:
    void TearDown() override
    {
        // An empty path means the test never asked for a folder, so there is nothing to delete.
        if (!folder_.empty())
            fs::remove_all(folder_);
        TransferTest::TearDown();
    }

    // Creates the folder on the first call and returns the same one afterwards. The process id
    // keeps test processes that run side by side apart; tests within one process reuse the name,
    // which works because TearDown() has removed the previous folder.
    fs::path folder()
    {
        if (folder_.empty()) {
            folder_ = fs::temp_directory_path() / ("zentrac_transfer_" + std::to_string(::getpid()));
            fs::create_directories(folder_);
        }
        return folder_;
    }

    static sim::Bytes read(const fs::path& p)
    {
        // A file that can't be opened reads as empty, just like an empty one, so tests that care
        // check for existence separately.
        std::ifstream in(p, std::ios::binary);
        return sim::Bytes(std::istreambuf_iterator<char>(in), {});
    }

    static void write(const fs::path& p, const sim::Bytes& b)
    {
        // Replaces any earlier content. The temporary stream is closed at the end of the
        // statement, so the file is complete before the caller goes on.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                 static_cast<std::streamsize>(b.size()));
    }

    // Block numbers and sizes of the download blocks of one code.
    std::vector<std::pair<unsigned, std::size_t>> blocks_of(std::uint16_t code) const
    {
        // The frame's length also counts code, sequence number, block number, byte count and
        // checksum, two bytes each, hence the 10: a length of 20 means 10 bytes of data. For the
        // header block the rest is not program data but the size and the name.
        std::vector<std::pair<unsigned, std::size_t>> out;
        for (const auto& r : requests_of(code))
            out.emplace_back(r.raw[8] | (r.raw[9] << 8), r.length - 10u);
        return out;
    }

    fs::path folder_;
};

TEST_P(Transfers, OneMebibyteProgramLandsWithRisingProgress)
{
    const sim::Bytes program = pattern(1 << 20);
    std::mutex m;
    std::vector<float> seen;
    // Progress is read while the request is still unanswered, so each value covers just the blocks
    // acknowledged before it.
    store_.set_observer([&](const sim::Request& r) {
        if (r.code != 1001)
            return;
        std::lock_guard lock(m);
        seen.push_back(QMXGetProgress(handle_));
    });
    ASSERT_EQ(QMXDownMemBinProgram(handle_, program.data(), static_cast<std::uint32_t>(program.size()), "job1"), 0);
    // Progress falls back to zero once a transfer is over, after success as after failure.
    EXPECT_EQ(QMXGetProgress(handle_), 0.0f);

    auto stored = store_.programs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "job1");
    EXPECT_TRUE(stored[0].data == program);

    auto blocks = blocks_of(1001);
    // 1048576 bytes are 524 full blocks (1048000 bytes) and a last one of 576; with the header
    // that makes 526 requests.
    ASSERT_EQ(blocks.size(), 526u);
    EXPECT_EQ(blocks[0].first, 0u);
    for (unsigned k = 1; k <= 524; ++k)
        ASSERT_EQ(blocks[k], std::make_pair(k, std::size_t{2000})) << k;
    EXPECT_EQ(blocks[525], std::make_pair(0xFFFFu, std::size_t{576}));

    ASSERT_EQ(seen.size(), 526u);
    EXPECT_EQ(seen[0], 0.0f); // the header
    for (std::size_t k = 1; k < seen.size(); ++k) {
        // Block k is seen when k - 1 blocks are done: 0 at block 1, 2000 / 1048576 at block 2, and
        // 1048000 / 1048576 at the last, which is still below 1.
        EXPECT_FLOAT_EQ(seen[k], static_cast<float>((k - 1) * 2000.0 / program.size())) << k;
        EXPECT_GE(seen[k], k > 1 ? seen[k - 1] : 0.0f);
        EXPECT_LT(seen[k], 1.0f);
    }
}

TEST_P(Transfers, BlockTableAndGoldenFrames)
{
    struct Case {
        std::size_t length;
        std::vector<std::pair<unsigned, std::size_t>> blocks;
    };
    // The last block is numbered 0xFFFF whatever its position, so 10 bytes go out as that block
    // alone. An exact multiple gets no empty block at the end: 4000 is block 1 and a full last
    // block, while 4001 needs blocks 1 and 2 and a last block of one byte.
    const Case cases[] = {
        {10, {{0, 0}, {0xFFFF, 10}}},
        {2000, {{0, 0}, {0xFFFF, 2000}}},
        {4000, {{0, 0}, {1, 2000}, {0xFFFF, 2000}}},
        {4001, {{0, 0}, {1, 2000}, {2, 2000}, {0xFFFF, 1}}},
    };
    for (const auto& c : cases) {
        const std::size_t before = requests_of(1001).size();
        const sim::Bytes data = pattern(c.length);
        ASSERT_EQ(QMXDownMemProgram(handle_, data.data(), static_cast<std::uint32_t>(c.length), "p"), 0);
        auto blocks = blocks_of(1001);
        // The request log grows over all cases, so the entries of earlier ones are cut off.
        blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(before));
        // The header's remaining bytes are the size and the name, which the table leaves out; the
        // golden frames below check them.
        for (auto& b : blocks)
            if (b.first == 0)
                b.second = 0;
        EXPECT_EQ(blocks, c.blocks) << c.length;
    }

    // Golden frames: a 10-byte program without a name, and "job1" of 4000.
    sim::Bytes ten(10);
    for (int i = 0; i < 10; ++i)
        ten[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(QMXDownMemProgram(handle_, ten.data(), 10, nullptr), 0);
    auto log = requests_of(1001);
    // This download made two requests, so the header is the last but one in the log.
    const auto& header = log[log.size() - 2];
    const auto& last = log.back();
    // The data count of 5 is the four size bytes, 0A 00 00 00 for 10, and one zero byte: a null
    // name is sent as an empty string with its terminator.
    EXPECT_EQ(hex(header.raw), with_sequence("08 46 0F 00 E9 03 02 00 00 00 05 00 0A 00 00 00 00 AB F1", header.sequence));
    EXPECT_EQ(hex(last.raw),
              with_sequence("08 46 14 00 E9 03 03 00 FF FF 0A 00 00 01 02 03 04 05 06 07 08 09 2A 2A", last.sequence));
    const sim::Bytes big = pattern(4000);
    ASSERT_EQ(QMXDownMemProgram(handle_, big.data(), 4000, "job1"), 0);
    log = requests_of(1001);
    const auto& named = log[log.size() - 3];
    // A0 0F 00 00 is 4000, low byte first; with "job1" and its terminator the header carries 9
    // bytes of data.
    EXPECT_EQ(hex(named.raw),
              with_sequence("08 46 13 00 E9 03 02 00 00 00 09 00 A0 0F 00 00 6A 6F 62 31 00 EE A1", named.sequence));
    // 2000 bytes of data, the 10 bytes of fields counted in the length, and the 4 bytes up to and
    // including the length. The checksum field of this full block holds FF FF.
    EXPECT_EQ(log[log.size() - 2].raw.size(), 2014u);
    EXPECT_EQ(hex(std::span(log[log.size() - 2].raw).last(2)), "FF FF");
    // The simulator's acknowledgement, as the notes give it.
    EXPECT_EQ(hex(sim::encode_reply(1001, 3, 0, {})), "08 46 0A 00 E9 03 03 00 00 00 00 00 13 A5");
}

TEST_P(Transfers, DownloadArgumentsAreRefusedBeforeAnythingIsSent)
{
    // Compared again after the refusals, to prove that none of them reached the controller.
    const std::size_t before = controller_.requests().size();
    const std::uint8_t one = 1;
    EXPECT_EQ(QMXDownMemProgram(handle_, nullptr, 10, "a"), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(QMXDownMemProgram(handle_, &one, 0, "a"), LINK_ERR_BAD_ARGUMENT);
    // One byte past the longest transfer the block counter can number.
    EXPECT_EQ(QMXDownMemBinProgram(handle_, &one, 131'070'001u, "a"), LINK_ERR_BAD_ARGUMENT);
    const std::string too_long(1025, 'n');
    EXPECT_EQ(QMXDownMemProgram(handle_, &one, 1, too_long.c_str()), LINK_ERR_NAME_TOO_LONG);
    EXPECT_EQ(QMXDownProgram(handle_, "/nonexistent/file.las", "a"), LINK_ERR_BAD_ARGUMENT);
    // A folder exists but can't serve as a source file.
    EXPECT_EQ(QMXDownProgram(handle_, folder().c_str(), "a"), LINK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(controller_.requests().size(), before);
    EXPECT_EQ(QMXDownMemProgram(nullptr, &one, 1, "a"), LINK_ERR_BAD_HANDLE);

    // The limit itself: 1024 characters pass and are stored unshortened, one more was refused
    // above.
    const std::string longest(1024, 'n');
    EXPECT_EQ(QMXDownMemProgram(handle_, &one, 1, longest.c_str()), 0);
    EXPECT_EQ(store_.programs().at(0).name, longest);
}

TEST_P(Transfers, FailedBlockEndsTheDownloadAndResetsProgress)
{
    const sim::Bytes data = pattern(10000);
    // The third request is block 2 of five. The controller's status reaches the caller as 100000
    // plus the status, here 100005.
    controller_.script(1001, {Fault::Kind::Status, 5}, 3);
    EXPECT_EQ(QMXDownMemProgram(handle_, data.data(), 10000, "x"), 100005);
    EXPECT_EQ(QMXGetProgress(handle_), 0.0f);
    // The header and two blocks: nothing is sent after the refused one.
    EXPECT_EQ(requests_of(1001).size(), 3u);
    EXPECT_TRUE(store_.programs().empty() || store_.programs()[0].data != data);
}

TEST_P(Transfers, FileDownloadsAndUploadsRoundTrip)
{
    // Two full blocks and a last one of 1001 bytes, so the round trip covers an uneven end.
    const sim::Bytes program = pattern(5001, 3);
    const fs::path source = folder() / "job.las";
    write(source, program);
    ASSERT_EQ(QMXDownBinProgram(handle_, source.c_str(), "job"), 0);
    ASSERT_EQ(store_.programs().at(0).data, program);

    const fs::path copy = folder() / "copy.las";
    ASSERT_EQ(QMXUpProgram(handle_, copy.c_str(), "job"), 0);
    EXPECT_EQ(read(copy), program);
    EXPECT_EQ(QMXGetProgress(handle_), 0.0f);

    // Larger than the program, so the reported size, not the buffer's, tells how much was
    // received.
    sim::Bytes buffer(6000, 0xEE);
    std::uint32_t size = 0;
    ASSERT_EQ(QMXUpProgramToMem(handle_, buffer.data(), 6000, "job", &size), 0);
    EXPECT_EQ(size, 5001u);
    EXPECT_TRUE(std::equal(program.begin(), program.end(), buffer.begin()));

    // Controller files: down, listed, up, deleted.
    ASSERT_EQ(QMXDownFile(handle_, source.c_str(), "f.bin"), 0);
    char name[ZENTRAC_NAME_CAPACITY] = {};
    std::int32_t value = 0;
    ASSERT_EQ(QMXFindFirstFile(handle_, name, &value), 0);
    EXPECT_STREQ(name, "f.bin");
    EXPECT_EQ(value, 5001);
    ASSERT_EQ(QMXFindNextFile(handle_, name, &value), 0);
    // The end of the listing is no error: the call returns 0 and hands back an empty name.
    EXPECT_STREQ(name, "");
    ASSERT_EQ(QMXUpFile(handle_, (folder() / "f.bin").c_str(), "f.bin"), 0);
    EXPECT_EQ(read(folder() / "f.bin"), program);
    ASSERT_EQ(QMXDeleteFile(handle_, "f.bin"), 0);
    EXPECT_TRUE(store_.files().empty());
    EXPECT_EQ(QMXDeleteFile(handle_, "f.bin"), 100000 + sim::kStatusNoSuchName);
}

TEST_P(Transfers, UploadFramesAndOverflowAbort)
{
    store_.add_file("job1", pattern(150));
    std::uint8_t buffer[100] = {};
    std::uint32_t size = 0;
    // The buffer is filled to its last byte before the upload gives up, so the caller keeps the
    // first 100 of the 150 bytes and size says so.
    EXPECT_EQ(QMXUpFileToMem(handle_, buffer, sizeof buffer, "job1", &size), LINK_ERR_UPLOAD_FULL);
    EXPECT_EQ(size, 100u);
    EXPECT_TRUE(std::equal(buffer, buffer + 100, pattern(150).begin()));
    EXPECT_EQ(store_.aborts(), 1u);
    auto log = requests_of(1410);
    // The request with the name, one block request, then the abort with number 0xFFFF.
    ASSERT_EQ(log.size(), 3u);
    // Code, sequence number, block number and checksum take 8 bytes, "job1" with its terminator 5;
    // upload requests have no byte count.
    EXPECT_EQ(log[0].length, 13u);
    EXPECT_EQ(hex(log[2].raw), with_sequence("08 46 08 00 82 05 06 00 FF FF B8 6D", log[2].sequence));

    // The golden frames of code 1005.
    store_.add_program("job1", sim::Bytes{'a', 'b', 'c'});
    ASSERT_EQ(QMXUpProgramToMem(handle_, buffer, sizeof buffer, "job1", &size), 0);
    EXPECT_EQ(size, 3u);
    log = requests_of(1005);
    // Three bytes fit in one block, and its reply is marked as the last, so there is no second
    // block request and no abort.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(hex(log[0].raw), with_sequence("08 46 0D 00 ED 03 04 00 00 00 6A 6F 62 31 00 03 81", log[0].sequence));
    EXPECT_EQ(hex(log[1].raw), with_sequence("08 46 08 00 ED 03 05 00 01 00 B8 09", log[1].sequence));
    EXPECT_EQ(hex(sim::encode_reply(1005, 4, 0, sim::from_hex("00 00 00 00 96 00 00 00"))),
              "08 46 12 00 ED 03 04 00 00 00 00 00 00 00 00 00 96 00 00 00 1B 38");
    EXPECT_EQ(hex(sim::encode_reply(1005, 5, 0, sim::from_hex("FF FF 03 00 61 62 63"))),
              "08 46 11 00 ED 03 05 00 00 00 00 00 FF FF 03 00 61 62 63 2A 91");

    // A program larger than the buffer: 15, and no block is fetched.
    store_.add_program("big", pattern(101));
    EXPECT_EQ(QMXUpProgramToMem(handle_, buffer, sizeof buffer, "big", &size), LINK_ERR_NOT_SUPPORTED);
    // The two requests for "job1" and the size request for "big". A program's size is declared
    // before its data, so 101 bytes are refused for a buffer of 100.
    EXPECT_EQ(requests_of(1005).size(), 3u);
}

TEST_P(Transfers, GarbledUploadsFailWithTheAbort)
{
    store_.add_program("p", pattern(5000));
    struct Case {
        const char* what;
        sim::UploadShape shape;
        int expected;
        std::size_t aborts; // a finished upload needs none
    };
    // All cases serve the same 5000 bytes. With 7 added, the last block arrives while 5007 were
    // promised; the controller has already finished, so no abort is due. With 7 taken off, data
    // runs past the declared 4993 and is refused although the buffer holds 8000.
    const Case cases[] = {
        {"length beyond the reply", {2000, 0, 3000, false, false}, LINK_ERR_NO_TRANSPORT, 1},
        {"empty blocks for ever", {2000, 0, 0, true, false}, LINK_ERR_NO_TRANSPORT, 1},
        {"last block short of the size", {2000, 7, 0, false, false}, LINK_ERR_NO_TRANSPORT, 0},
        {"more than declared", {2000, -7, 0, false, false}, LINK_ERR_UPLOAD_FULL, 1},
    };
    for (const auto& c : cases) {
        store_.set_upload_shape(c.shape);
        // The store counts aborts over the whole test, so each case compares with the count before
        // it.
        const std::size_t aborts = store_.aborts();
        sim::Bytes buffer(8000);
        std::uint32_t size = 0;
        EXPECT_EQ(QMXUpProgramToMem(handle_, buffer.data(), 8000, "p", &size), c.expected) << c.what;
        EXPECT_EQ(store_.aborts(), aborts + c.aborts) << c.what;
        EXPECT_EQ(QMXGetProgress(handle_), 0.0f);
    }
    // Blocks of one byte work, however many there are.
    store_.set_upload_shape({1, 0, 0, false, false});
    sim::Bytes buffer(5000);
    std::uint32_t size = 0;
    EXPECT_EQ(QMXUpProgramToMem(handle_, buffer.data(), 5000, "p", &size), 0);
    EXPECT_EQ(buffer, pattern(5000));
}

TEST_P(Transfers, UploadStopsBeforeTheBlockCounterWraps)
{
    // Blocks numbered from 0xFFF1: the upload must stop after block 0xFFFE,
    // since the next number, 0xFFFF, is the abort.
    zentrac::seams::set_upload_block_offset(0xFFF0);
    // Link and simulator must start from the same offset, or their block numbers would not match.
    store_.set_upload_block_offset(0xFFF0);
    store_.add_program("p", pattern(100));
    // With one byte a block, the 100 bytes need far more numbers than are left.
    store_.set_upload_shape({1, 0, 0, false, false});
    sim::Bytes buffer(100);
    std::uint32_t size = 0;
    EXPECT_EQ(QMXUpProgramToMem(handle_, buffer.data(), 100, "p", &size), LINK_ERR_NO_TRANSPORT);
    EXPECT_EQ(store_.aborts(), 1u);
    // The size request, blocks 0xFFF1 to 0xFFFE, which are 14, and the abort.
    EXPECT_EQ(requests_of(1005).size(), 1u + 14u + 1u);
    // The size reports what arrived, even though the upload failed.
    EXPECT_EQ(size, 14u);
}

TEST_P(Transfers, FailedUploadLeavesNoFileAndKeepsTheOldOne)
{
    store_.add_program("p", pattern(9000));
    const fs::path target = folder() / "p.las";
    const fs::path existing = folder() / "old.las";
    write(existing, sim::Bytes{1, 2, 3});
    // The same failure is tried on a path that does not exist yet and on one that does, with the
    // fault scripted anew for each pass.
    for (const auto& path : {target, existing}) {
        controller_.script(1005, {Fault::Kind::Status, 9}, 4); // the size request, then block 3
        EXPECT_EQ(QMXUpProgram(handle_, path.c_str(), "p"), 100009);
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(read(existing), (sim::Bytes{1, 2, 3}));
    // The old file is the sole entry left, so a failed upload leaves no partial file beside it
    // under another name either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator{}), 1);

    // A controller that declares more than any transfer may hold.
    store_.set_upload_shape({2000, 200'000'000, 0, false, false});
    // The declared size is far above the 131070000 bytes that block numbers can cover, so the
    // upload is refused and no local file appears.
    EXPECT_EQ(QMXUpProgram(handle_, target.c_str(), "p"), LINK_ERR_RESOURCES);
    EXPECT_FALSE(fs::exists(target));
    store_.set_upload_shape({});

    // An empty controller file becomes an empty local file.
    store_.add_file("empty", {});
    ASSERT_EQ(QMXUpFile(handle_, target.c_str(), "empty"), 0);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
    std::uint8_t b = 0;
    // Starts at 9 so that the zero checked below must have been written by the call.
    std::uint32_t size = 9;
    EXPECT_EQ(QMXUpFileToMem(handle_, &b, 1, "empty", &size), 0);
    EXPECT_EQ(size, 0u);
}

TEST_P(Transfers, ProtectedTransferNeedsItsPassword)
{
    store_.protect(1030, 1);
    store_.set_password(1, 1234);
    const char text[] = "Key=1\r\n";
    // The terminator is left out of the length, so 7 bytes are meant to be sent.
    EXPECT_EQ(QMXDownMemFactorySetting(handle_, text, sizeof text - 1), LINK_ERR_PASSWORD);
    // The password goes out as a raw command on the link behind the handle, so that the next
    // download runs on the link that entered it.
    zentrac::LinkRef link = zentrac::FindLink(handle_);
    ASSERT_TRUE(link);
    // The number is four bytes, low byte first (0x04D2 is 1234), followed by the 1 that
    // set_password() was given above.
    const std::uint8_t enter[] = {0xD2, 0x04, 0x00, 0x00, 0x01, 0x00}; // 1234, settings password
    ASSERT_EQ(zentrac::SendBytesCommand(*link, 1162, enter, sizeof enter), 0);
    // The identical call now passes, so the earlier refusal came from the missing password alone.
    EXPECT_EQ(QMXDownMemFactorySetting(handle_, text, sizeof text - 1), 0);
    sim::Bytes back(64);
    std::uint32_t size = 0;
    ASSERT_EQ(QMXUpFactorySettingToMem(handle_, back.data(), 64, &size), 0);
    // Compares just the received bytes; the rest of the 64 is zero fill.
    EXPECT_EQ(std::string(back.begin(), back.begin() + size), text);
}

INSTANTIATE_TEST_SUITE_P(Over, Transfers, ztest::kBothTransports, ztest::transport_name);

} // namespace
