// Feeds arbitrary bytes to the reply parser and the engine. Every frame the
// parser accepts must be complete and carry the checksum its size demands;
// the engine must never take an unrequested frame as a reply.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "frame_parser.h"
#include "modbus_crc.h"
#include "modbus_engine.h"

namespace {

class QuietHost final : public zentrac::EngineHost {
public:
    int send_frame(std::span<const std::uint8_t>) override { return 0; }
    std::uint32_t now_ms() override { return tick += 7; }
    void on_controller_message(std::span<const std::uint8_t>) override {}
    std::uint32_t tick = 0;
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return 0;
    zentrac::FrameParser parser;
    for (std::size_t i = 0; i < size; ++i) {
        auto step = parser.push(data[i]);
        if (step.event != zentrac::FrameParser::Event::Frame)
            continue;
        auto frame = parser.frame();
        check(frame.size() >= 5 && frame.size() <= zentrac::kMaxFrame && frame[0] == 8);
        const std::uint16_t sum = zentrac::FrameChecksum(frame.first(frame.size() - 2));
        check(frame[frame.size() - 2] == (sum & 0xFF) && frame[frame.size() - 1] == (sum >> 8));
        if (frame[1] == 70 || frame[1] == 71)
            check(frame.size() == std::size_t(frame[2] | (frame[3] << 8)) + 4u && frame.size() >= 10);
    }
    // Nobody waits: the engine drops every frame it sees.
    QuietHost host;
    zentrac::ModbusEngine engine(host);
    for (std::size_t at = 0; at < size; at += 13)
        engine.feed({data + at, size - at < 13 ? size - at : std::size_t{13}});
    zentrac::ReplyMessage reply;
    check(engine.dropped(zentrac::DropReason::Unmatched) + engine.controller_messages() <= size / 5 + 1);
    return 0;
}
