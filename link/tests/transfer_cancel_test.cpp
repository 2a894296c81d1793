// Stopping a block transfer from another thread with QMXAbortTransfer.
#include <atomic>
#include <thread>

#include "transfer_fixture.h"

namespace {

using ztest::pattern;

class TransferCancel : public ztest::TransferTest {
protected:
    // Block numbers of the download blocks of one code (the header is 0).
    std::vector<unsigned> block_numbers(std::uint16_t code) const
    {
        std::vector<unsigned> out;
        // The number lies low byte first after the sequence number: 01 00 is block 1, FF FF is
        // 0xFFFF.
        for (const auto& r : requests_of(code))
            out.push_back(r.raw[8] | (r.raw[9] << 8));
        return out;
    }
};

TEST_P(TransferCancel, DownloadStopsBeforeItsNextBlockAndCommitsNothing)
{
    const sim::Bytes older = pattern(5000, 3);
    store_.add_program("job", older);
    const sim::Bytes program = pattern(200 * 2000, 11);
    // 400000 bytes a second is 200 blocks of 2000, so the 200 blocks take about a second and the
    // abort falls well inside the transfer.
    store_.set_pace(400000.0); // about 5 ms a block

    std::atomic<int> rc{-1};
    std::thread transfer([&] {
        rc = QMXDownMemBinProgram(handle_, program.data(), static_cast<std::uint32_t>(program.size()), "job");
    });
    // The count includes the header, so 20 requests are the header and 19 blocks.
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.count(1001) >= 20; }));
    const std::size_t at_cancel = controller_.count(1001);
    EXPECT_EQ(QMXAbortTransfer(handle_), 0);
    transfer.join();

    EXPECT_EQ(rc.load(), LINK_ERR_CANCELLED);
    // One block more is allowed, as it may already be under way when the abort is called.
    EXPECT_LE(controller_.count(1001), at_cancel + 1);
    // A download gives its last block the number 0xFFFF, so its absence shows that the controller
    // was not told the program is complete.
    for (unsigned number : block_numbers(1001))
        EXPECT_NE(number, 0xFFFFu);
    EXPECT_EQ(QMXGetProgress(handle_), 0.0f);
    EXPECT_TRUE(store_.commits().empty());
    ASSERT_EQ(store_.programs().size(), 1u);
    EXPECT_TRUE(store_.programs()[0].data == older);

    // The cancel must not stick to the handle: the same download now runs to its end and replaces
    // the older "job", leaving one program.
    store_.set_pace(0.0);
    ASSERT_EQ(QMXDownMemBinProgram(handle_, program.data(), static_cast<std::uint32_t>(program.size()), "job"), 0);
    ASSERT_EQ(store_.programs().size(), 1u);
    EXPECT_TRUE(store_.programs()[0].data == program);
}

TEST_P(TransferCancel, UploadSendsItsAbortRequest)
{
    store_.add_program("big", pattern(100 * 2000, 5));
    store_.set_pace(400000.0);
    std::vector<std::uint8_t> buffer(100 * 2000);
    std::uint32_t size = 0;
    std::atomic<int> rc{-1};
    std::thread transfer([&] {
        rc = QMXUpProgramToMem(handle_, buffer.data(), static_cast<std::uint32_t>(buffer.size()), "big", &size);
    });
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.count(1005) >= 10; }));
    EXPECT_EQ(QMXAbortTransfer(handle_), 0);
    transfer.join();

    EXPECT_EQ(rc.load(), LINK_ERR_CANCELLED);
    const std::vector<unsigned> numbers = block_numbers(1005);
    // Has to be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(numbers.empty());
    // An upload is cancelled by a request of its own, numbered 0xFFFF, and nothing may follow it.
    EXPECT_EQ(numbers.back(), 0xFFFFu);
}

TEST_P(TransferCancel, AbortWithoutTransferChangesNothing)
{
    // An abort with nothing running succeeds and is not remembered, or the download below would
    // come back cancelled.
    EXPECT_EQ(QMXAbortTransfer(handle_), 0);
    const sim::Bytes program = pattern(5000, 2);
    EXPECT_EQ(QMXDownMemBinProgram(handle_, program.data(), static_cast<std::uint32_t>(program.size()), "p"), 0);
    EXPECT_EQ(QMXAbortTransfer(nullptr), LINK_ERR_BAD_HANDLE);
}

INSTANTIATE_TEST_SUITE_P(Links, TransferCancel, ztest::kBothTransports, ztest::transport_name);

} // namespace
