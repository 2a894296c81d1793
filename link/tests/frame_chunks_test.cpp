// The parser takes the middle of a frame in one go: on random streams of
// good, damaged and stray bytes, in random chunks, it reports exactly the
// frames and drops that pushing every byte on its own does.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frame_parser.h"
#include "sim_frame.h"
#include "test_hex.h"

namespace {

using zentrac::FrameParser;

// Must run right after the push that gave step, because parser.frame() is read here, before
// another byte can change it. A step that ends neither in a frame nor in a drop adds nothing.
std::vector<std::string> record(FrameParser& parser, FrameParser::Step step)
{
    if (step.event == FrameParser::Event::Frame)
        return {ztest::hex(parser.frame())};
    if (step.event == FrameParser::Event::Dropped)
        return {"drop " + std::to_string(static_cast<int>(step.reason))};
    return {};
}

// The reference result, made without collect(). A frame left unfinished at the end of the stream
// is not reported here or in in_chunks().
std::vector<std::string> byte_by_byte(const sim::Bytes& stream)
{
    FrameParser parser;
    std::vector<std::string> out;
    for (std::uint8_t b : stream)
        for (std::string& e : record(parser, parser.push(b)))
            out.push_back(std::move(e));
    return out;
}

std::vector<std::string> in_chunks(const sim::Bytes& stream, std::mt19937& rng)
{
    FrameParser parser;
    std::vector<std::string> out;
    std::span<const std::uint8_t> rest(stream);
    while (!rest.empty()) {
        const std::size_t chunk = std::min<std::size_t>(rest.size(), 1 + rng() % 700);
        std::span<const std::uint8_t> piece = rest.first(chunk);
        rest = rest.subspan(chunk);
        while (!piece.empty()) {
            // collect() returns how many bytes it took. On 0 the next byte goes through push(),
            // which reports frames and drops, so each round moves on by at least one byte.
            const std::size_t taken = parser.collect(piece);
            piece = piece.subspan(taken);
            if (taken != 0 || piece.empty())
                continue;
            for (std::string& e : record(parser, parser.push(piece.front())))
                out.push_back(std::move(e));
            piece = piece.subspan(1);
        }
    }
    return out;
}

// Joins 1 to 12 pieces with no gaps, so a reply cut short runs into the piece after it and the
// parser has to find its place again.
sim::Bytes random_stream(std::mt19937& rng)
{
    sim::Bytes stream;
    for (int i = 0, n = 1 + static_cast<int>(rng() % 12); i < n; ++i) {
        sim::Bytes piece;
        switch (rng() % 5) {
        case 0:
        case 1:
            // The compiler picks the order in which these arguments draw from rng, so a seed may
            // give another stream with another compiler.
            piece = sim::encode_reply(static_cast<std::uint16_t>(rng()), static_cast<std::uint16_t>(rng()), 0,
                                      sim::Bytes(rng() % 2100, static_cast<std::uint8_t>(rng())));
            break;
        case 2:
            piece = sim::encode_frame(static_cast<std::uint8_t>(1 + rng() % 4), sim::Bytes{4, 1, 2, 3, 4});
            break;
        case 3: // stray bytes, address bytes among them
            for (int k = 0, m = static_cast<int>(rng() % 9); k < m; ++k)
                piece.push_back(static_cast<std::uint8_t>(rng() % 3 == 0 ? 8 : rng()));
            break;
        default: // a damaged reply: a flipped byte or cut short
            piece = sim::encode_reply(1000, 7, 0, sim::Bytes(rng() % 300, 0x33));
            // XOR with 1 to 255 always changes the byte, and the cut always removes at least one.
            if (rng() % 2 == 0)
                piece[rng() % piece.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
            else
                piece.resize(rng() % piece.size());
        }
        stream.insert(stream.end(), piece.begin(), piece.end());
    }
    return stream;
}

TEST(FrameParserChunks, CollectingAgreesWithPushingEveryByte)
{
    const unsigned base = 5150;
    for (unsigned k = 0; k < 300; ++k) {
        const unsigned seed = base + k;
        SCOPED_TRACE("seed " + std::to_string(seed));
        // One generator makes the stream and then the chunk sizes, so the seed in the trace covers
        // both.
        std::mt19937 rng(seed);
        const sim::Bytes stream = random_stream(rng);
        ASSERT_EQ(in_chunks(stream, rng), byte_by_byte(stream));
    }
}

} // namespace
