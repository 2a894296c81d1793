// One serial port held exclusively in the controller's line settings:
// raw, 38400 baud, 8 data bits, even parity, one stop bit, no flow control,
// DTR on and RTS off.
//
// The descriptor is non-blocking and never becomes a controlling terminal.
// Exclusive means TIOCEXCL (other opens fail, except for root) plus an
// advisory flock that also holds against root.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/write_loop.h"

namespace qm {

enum class SerialOpenResult { Ok, NotFound, Busy, NotATerminal, Failed };

// The line settings applied to a port, starting from its current ones.
termios LinkLineSettings(const termios& current);

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device exclusively and applies the line settings; any port
    // already open is closed first.
    SerialOpenResult open(const std::string& path);
    // Discards what is queued in both directions.
    void purge();
    void close();

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Reads what is queued: the count, 0 when nothing is, -1 when the device
    // has gone.
    long read_some(std::uint8_t* data, std::size_t size);
    // Writes the bytes within the budget (see WriteWithin).
    WriteOutcome write(std::span<const std::uint8_t> bytes, std::chrono::milliseconds budget);

private:
    bool apply_line_settings();

    int fd_ = -1;
};

} // namespace qm
