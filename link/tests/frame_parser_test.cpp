/*
 * Feeds byte streams to the frame parser one byte at a time and compares the list of frames and
 * drops it reports. parse() turns each event into a line of text, so a whole stream is checked
 * with one comparison, and drop() builds the same text for the expected side. The simulator's
 * encoder makes the long frames, while the short ones are written out in hex. A drop must leave
 * the parser ready for the next frame.
 */
#include <gtest/gtest.h>

#include <optional>

#include "frame_parser.h"
#include "sim_frame.h"
#include "test_hex.h"

namespace {

using zentrac::DropReason;
using zentrac::FrameParser;
using ztest::bytes;
using ztest::hex;

// What the parser made of a byte stream: complete frames and drops in order.
std::vector<std::string> parse(const std::vector<std::uint8_t>& stream)
{
    FrameParser parser;
    std::vector<std::string> out;
    for (std::uint8_t b : stream) {
        auto step = parser.push(b);
        if (step.event == FrameParser::Event::Frame)
            out.push_back(hex(parser.frame()));
        else if (step.event == FrameParser::Event::Dropped)
            out.push_back("drop " + std::to_string(static_cast<int>(step.reason)));
    }
    // Bytes still waiting for the rest of their frame give no event, so they show up as a last
    // entry.
    if (parser.in_frame())
        out.push_back("partial");
    return out;
}

std::string drop(DropReason r)
{
    return "drop " + std::to_string(static_cast<int>(r));
}

TEST(FrameParser, AcceptsWellFormedFramesOfEveryFunction)
{
    // The expected output is the input text itself, so the frames need hex()'s spacing and
    // capitals. In functions 46 and 47 the length field leaves out address, function and checksum:
    // 0B is 11, and 2 + 11 + 2 is 15 bytes.
    const char* frames[] = {
        "08 03 02 12 34 69 32",                             // read registers reply
        "08 05 00 00 FF 00 8C A3",                          // write coil echo
        "08 10 00 00 00 02 41 51",                          // write registers reply
        "08 83 02 10 F3",                                   // exception
        "08 46 0B 00 84 05 00 00 00 00 00 00 03 E3 88",     // axis count reply, 3 axes
        "08 46 0B 00 E8 03 01 00 00 00 00 00 01 0F A1",     // state reply, sequence 1
        "08 47 07 00 14 05 00 00 01 AF 29",                 // controller message
    };
    for (const char* f : frames)
        EXPECT_EQ(parse(bytes(f)), std::vector<std::string>{f});
}

TEST(FrameParser, LongFramesNeedTheFFFFMarker)
{
    // Length field 126: 128 bytes before the checksum, a real CRC.
    std::vector<std::uint8_t> body(126, 0);
    // The length field counts itself, so body is the whole message of 126 bytes.
    body[0] = 126;
    auto with_crc = sim::encode_frame(70, body);
    EXPECT_EQ(hex(std::span(with_crc).last(2)), "6D 0D");
    EXPECT_EQ(parse(with_crc), std::vector<std::string>{hex(with_crc)});
    // Length field 127: 129 bytes before the checksum, FF FF.
    body.push_back(0);
    body[0] = 127;
    auto marked = sim::encode_frame(70, body);
    EXPECT_EQ(hex(std::span(marked).last(2)), "FF FF");
    EXPECT_EQ(parse(marked), std::vector<std::string>{hex(marked)});
    // The wrong form at either size is dropped.
    auto crc_on_long = marked;
    // The CRC is taken over the frame without its last two bytes and stored low byte first, so
    // just the form of the checksum is wrong for this size.
    auto crc = sim::crc16(std::span(marked).first(marked.size() - 2));
    crc_on_long[crc_on_long.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    crc_on_long[crc_on_long.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
    EXPECT_EQ(parse(crc_on_long), std::vector<std::string>{drop(DropReason::Checksum)});
    auto marker_on_short = with_crc;
    marker_on_short[marker_on_short.size() - 2] = 0xFF;
    marker_on_short[marker_on_short.size() - 1] = 0xFF;
    EXPECT_EQ(parse(marker_on_short), std::vector<std::string>{drop(DropReason::Checksum)});
}

struct BadFrame {
    const char* name;
    const char* stream;
    std::vector<std::string> expected;
};

TEST(FrameParser, CraftedBadFramesAreDroppedWithTheirReason)
{
    const std::string ok = "08 46 0B 00 E8 03 01 00 00 00 00 00 01 0F A1";
    // Each case lists the full output. A wrong address is dropped byte by byte, so seven bytes
    // give seven drops. A length field is judged once both its bytes are in: 88 13 is 0x1388, or
    // 5000. Six bytes of a 15-byte frame are no error yet, just a partial frame.
    const BadFrame cases[] = {
        {"bad checksum", "08 46 0B 00 E8 03 01 00 00 00 00 00 01 0F A2", {drop(DropReason::Checksum)}},
        {"wrong address", "07 03 02 12 34 69 32",
         {drop(DropReason::Address), drop(DropReason::Address), drop(DropReason::Address),
          drop(DropReason::Address), drop(DropReason::Address), drop(DropReason::Address),
          drop(DropReason::Address)}},
        {"unknown function", "08 2A", {drop(DropReason::Function)}},
        {"length field 1", "08 46 01 00", {drop(DropReason::ShortMessage)}},
        {"length field 5", "08 46 05 00", {drop(DropReason::ShortMessage)}},
        {"length field 0", "08 47 00 00", {drop(DropReason::ShortMessage)}},
        {"length field 5000", "08 46 88 13", {drop(DropReason::Length)}},
        {"length field 4093", "08 46 FD 0F", {drop(DropReason::Length)}},
        {"short frame", "08 46 0B 00 E8 03", {"partial"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(bytes(c.stream)), c.expected) << c.name;
    }
    // The parser starts afresh after each drop: a good frame still follows.
    auto stream = bytes("00 FF 13 08 2A 08 46 88 13");
    auto good = bytes(ok);
    stream.insert(stream.end(), good.begin(), good.end());
    // 00, FF and 13 fail as addresses, 08 2A as a function and 08 46 88 13 as a length; the next
    // 08 starts the good frame.
    EXPECT_EQ(parse(stream),
              (std::vector<std::string>{drop(DropReason::Address), drop(DropReason::Address),
                                        drop(DropReason::Address), drop(DropReason::Function),
                                        drop(DropReason::Length), ok}));
}

TEST(FrameParser, LengthFieldNearTheLimit)
{
    // 4092 is the largest message: 4096 bytes with the header and marker.
    std::vector<std::uint8_t> body(4092, 0x33);
    // 0x0FFC is 4092, low byte first; 4093 is refused in the test of bad frames.
    body[0] = 0xFC;
    body[1] = 0x0F;
    auto frame = sim::encode_frame(70, body);
    ASSERT_EQ(frame.size(), 4096u);
    EXPECT_EQ(parse(frame), std::vector<std::string>{hex(frame)});
}

TEST(FrameParser, EngineCodesOfDropReasons)
{
    // Checksum and address drops share 504, so the code alone does not tell them apart.
    EXPECT_EQ(zentrac::EngineCodeFor(DropReason::Checksum), 504);
    EXPECT_EQ(zentrac::EngineCodeFor(DropReason::Address), 504);
    EXPECT_EQ(zentrac::EngineCodeFor(DropReason::Length), 503);
    EXPECT_EQ(zentrac::EngineCodeFor(DropReason::Overlong), 505);
}

} // namespace
