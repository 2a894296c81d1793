// Faults in the middle of block transfers, over TCP and the pseudo-terminal:
// the transfer fails cleanly, nothing half-written is kept, and the next
// transfer works.
#include "transfer_fixture.h"

namespace {

using ztest::pattern;
using K = sim::Fault::Kind;

class TransferFaults : public ztest::TransferTest {
protected:
    int download(const sim::Bytes& program, const char* name)
    {
        return QMXDownMemBinProgram(handle_, program.data(), static_cast<std::uint32_t>(program.size()), name);
    }

    // The download works and the controller then holds that program alone.
    void expect_download_lands(const sim::Bytes& program)
    {
        ASSERT_EQ(download(program, "job1"), LINK_OK);
        const auto stored = store_.programs();
        // Guards stored[0]. A failed ASSERT leaves this helper only, so the calling test carries
        // on after it.
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].name, "job1");
        EXPECT_EQ(stored[0].data, program);
    }
};

TEST_P(TransferFaults, HangUpInTheMiddleOfADownloadThenTheNextDownloadWorks)
{
    const sim::Bytes program = pattern(20000); // the header and ten blocks
    // Shorter than the 1000 ms set by open(), to keep the wait for the lost reply brief.
    ASSERT_EQ(QMXSetTimeOut(handle_, 300), 0);
    // Requests are counted from the header, so the fourth is block 3.
    controller_.script(1001, {K::HangUp}, 4); // at block 3
    EXPECT_NE(download(program, "job1"), LINK_OK);
    EXPECT_EQ(QMXGetProgress(handle_), 0.0f);
    EXPECT_TRUE(store_.programs().empty());
    EXPECT_EQ(controller_.count(1001), 4u) << "no block after the hang-up";
    // The simulator must have seen the old connection end before the device is plugged in again
    // and the link reopened.
    ASSERT_TRUE(controller_.wait_until([](const sim::SimController& c) { return c.disconnects() == 1; }));

    controller_back();
    open();
    expect_download_lands(program);
}

TEST_P(TransferFaults, AReplyFromAnotherSlaveAddressIsNeverTaken)
{
    const sim::Bytes program = pattern(9000);
    // The foreign reply is ignored rather than reported, so the download ends by running into this
    // timeout.
    ASSERT_EQ(QMXSetTimeOut(handle_, 100), 0);
    controller_.script(1001, {K::OtherAddress, sim::kAddress + 1}, 3); // block 2's reply
    EXPECT_EQ(download(program, "job1"), LINK_ERR_NO_REPLY);
    EXPECT_EQ(controller_.count(1001), 3u) << "no block after the foreign reply";
    EXPECT_TRUE(store_.programs().empty());

    // State 6 differs from the 0x77 preset below, so a value taken from the foreign reply would
    // show; a failed call leaves the output as it was.
    controller_.set_state(6);
    controller_.script(1000, {K::OtherAddress, 0});
    unsigned char state = 0x77;
    EXPECT_EQ(QMXGetState(handle_, &state), LINK_ERR_NO_REPLY);
    EXPECT_EQ(state, 0x77);

    expect_download_lands(program);
}

TEST_P(TransferFaults, AFloodOfUnsolicitedFramesDuringATransferIsSkipped)
{
    const sim::Bytes program = pattern(12000);
    // 12000 bytes make seven requests, the header and six blocks, so the floods hit block 1, block
    // 3 and the last block.
    for (int nth : {2, 4, 7})
        controller_.script(1001, {K::Flood, 60}, nth);
    expect_download_lands(program);

    store_.add_program("up", pattern(9000, 3));
    // The size request comes first, so the third request is block 2.
    controller_.script(1005, {K::Flood, 60}, 3);
    sim::Bytes buffer(9000);
    std::uint32_t size = 0;
    ASSERT_EQ(QMXUpProgramToMem(handle_, buffer.data(), 9000, "up", &size), LINK_OK);
    EXPECT_EQ(size, 9000u);
    EXPECT_EQ(buffer, pattern(9000, 3));
}

INSTANTIATE_TEST_SUITE_P(Over, TransferFaults, ztest::kBothTransports, ztest::transport_name);

} // namespace
