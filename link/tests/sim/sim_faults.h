// Faults the simulated controller can put into its answer to one request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "sim_frame.h"

namespace sim {

struct Fault {
    enum class Kind {
        None,
        Silent,           // no reply at all
        Late,             // the reply after delay_ms
        WrongSequence,    // the reply carries another sequence number
        StaleThenRight,   // a reply with the previous sequence number, then the right one
        WrongCode,        // the reply carries another command code
        BadChecksum,      // the last checksum byte is wrong
        LengthField,      // the length field says value, checksum resealed
        ShortReply,       // a reply message of 8 bytes: no room for its status
        TruncatedData,    // the reply data cut to value bytes
        Status,           // the reply carries status value
        Chunked,          // the reply written in pieces of value bytes, delay_ms apart
        GarbageBefore,    // bytes that start no frame, then the reply
        EventBefore,      // a function-71 message with the same code and sequence, then the reply
        EventOnly,        // a function-71 message with the same code and sequence, no reply
        Exception,        // an exception frame (function 70 + 128) with code value
        Duplicate,        // the reply twice
        HangUp,           // the connection is closed, no reply
        OtherAddress,     // the reply as sent by slave address value, no other reply
        Flood,            // value unsolicited frames (events, other addresses), then the reply
    };
    Kind kind = Kind::None;
    std::int64_t value = 0;
    int delay_ms = 0;

    // True when the link may legitimately send its next request before this
    // reply has been written completely.
    bool lets_link_time_out() const
    {
        return kind == Kind::Silent || kind == Kind::Late || kind == Kind::HangUp ||
               kind == Kind::Chunked || kind == Kind::EventOnly;
    }
};

// Faults waiting for their request: the first entry for a code applies to
// the nth next request with that code.
class FaultScript {
public:
    void add(std::uint16_t code, Fault fault, int nth = 1) { entries_.push_back({code, nth, fault}); }
    Fault take(std::uint16_t code)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->code != code)
                continue;
            if (--it->countdown > 0)
                return {};
            Fault f = it->fault;
            entries_.erase(it);
            return f;
        }
        return {};
    }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::uint16_t code;
        int countdown;
        Fault fault;
    };
    std::deque<Entry> entries_;
};

} // namespace sim
