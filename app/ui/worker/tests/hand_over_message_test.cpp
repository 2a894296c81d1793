/*
 * Checks the hand-over message in both directions and the test for paths that may be loaded. The
 * first test encodes a path, parses it whole and cut short, and then feeds in damaged messages.
 * The second creates real files in a temporary folder, because the path test looks at the disk.
 */
#include "workthread/hand_over_message.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(HandOverMessage, RoundTripAndRefusals)
{
    const std::string path = "/tmp/Some List.KPX";
    std::vector<std::uint8_t> message = EncodeHandOver(path);
    // Magic, length, 18 path characters and the closing zero: 27 bytes.
    ASSERT_EQ(message.size(), 4 + 4 + path.size() + 1);
    std::string got;
    std::size_t used = 0;
    EXPECT_EQ(ParseHandOver(message, got, used), HandOverParse::Complete);
    EXPECT_EQ(got, path);
    EXPECT_EQ(used, message.size());
    // Every proper prefix waits for more.
    for (std::size_t n = 0; n < message.size(); ++n)
        EXPECT_EQ(ParseHandOver(std::span(message).first(n), got, used), HandOverParse::Incomplete) << n;

    // Builds a header with no path behind it, so a bad length has to be refused from these eight
    // bytes alone.
    auto with_length = [](std::uint32_t n) {
        std::vector<std::uint8_t> m = Bytes("KPX1");
        for (int shift = 0; shift < 32; shift += 8)
            m.push_back(static_cast<std::uint8_t>(n >> shift));
        return m;
    };
    std::vector<std::uint8_t> noZero = message;
    noZero.back() = 'x';
    std::vector<std::uint8_t> innerZero = message;
    // The path starts at byte 8, so this puts a zero in place of its third character while the
    // length and the closing zero stay right.
    innerZero[10] = 0;
    const std::vector<std::vector<std::uint8_t>> bad{
        Bytes("KPX2"), Bytes("XPX1...."), with_length(0), with_length(5000), noZero, innerZero,
    };
    for (const auto& m : bad)
        EXPECT_EQ(ParseHandOver(m, got, used), HandOverParse::Bad);
    EXPECT_TRUE(EncodeHandOver("").empty());
    EXPECT_TRUE(EncodeHandOver(std::string(4097, 'a')).empty());
    // The longest path allowed; the 9 are the eight header bytes and the closing zero.
    EXPECT_EQ(EncodeHandOver(std::string(4096, 'a')).size(), 4096u + 9u);
}

TEST(HandOverMessage, ReceiverAcceptsOnlyAbsoluteRegularKpxFiles)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("qm_handover_" + std::to_string(::getpid()));
    // A folder with the right ending, to show that the name alone is not enough.
    fs::create_directories(folder / "dir.kpx");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is tested. The mixed case checks that the ending matches in either case.
    std::ofstream(folder / "Jobs.KpX") << "1 1 0 0\n";
    std::ofstream(folder / "jobs.txt") << "1 1 0 0\n";
    // One byte more than 1 MiB, which must be refused for its size.
    std::ofstream(folder / "big.kpx") << std::string(1024 * 1024 + 1, 'a');
    EXPECT_TRUE(AcceptableJobListPath((folder / "Jobs.KpX").string()));
    EXPECT_FALSE(AcceptableJobListPath((folder / "jobs.txt").string()));
    EXPECT_FALSE(AcceptableJobListPath((folder / "dir.kpx").string()));
    EXPECT_FALSE(AcceptableJobListPath((folder / "big.kpx").string()));
    EXPECT_FALSE(AcceptableJobListPath((folder / "none.kpx").string()));
    // Refused for its missing leading slash, before the disk is looked at.
    EXPECT_FALSE(AcceptableJobListPath("Jobs.KpX"));
    fs::remove_all(folder);
}

} // namespace
