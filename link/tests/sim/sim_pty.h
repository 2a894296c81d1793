// Pseudo-terminal transport of the simulated controller: the device behind
// COM<n> of a COM folder (the folder QUILLMARK_COM_DIR names). The
// controller holds the master side; the link opens the slave through the
// COM<n> link. Plugging creates a new terminal and the link, unplugging
// closes the terminal and removes the link, as a USB device that is pulled.
//
// The simulator keeps a slave descriptor of its own, so its side never sees
// a hang-up while the link closes and reopens the port, and reads the line
// settings the link applied through it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "sim_controller.h"

namespace sim {

class SimPtyPort {
public:
    struct Options {
        // Paces the bytes in both directions at this wire rate; 0 = unpaced.
        double bytes_per_second = 0;
        // When the controller restarts (firmware update, reset), the device
        // goes once the link has read the last answer and comes back as a
        // new terminal after this delay. Negative: the terminal stays and
        // hangs up on the next request.
        std::chrono::milliseconds replug_after_restart{-1};
    };

    SimPtyPort(SimController& controller, std::string com_dir, int port, Options options);
    SimPtyPort(SimController& controller, std::string com_dir, int port)
        : SimPtyPort(controller, std::move(com_dir), port, Options{})
    {
    }
    ~SimPtyPort();
    SimPtyPort(const SimPtyPort&) = delete;
    SimPtyPort& operator=(const SimPtyPort&) = delete;

    // A new terminal, linked as COM<n>; false when it cannot be made.
    bool plug();
    // Closes the terminal and removes COM<n>.
    void unplug();
    // Closes the terminal but leaves COM<n>: the link's port hangs up.
    void hang_up();
    bool plugged() const { return master_ >= 0; }
    std::string com_path() const;

    // How the terminal's line settings differ from raw 38400 8E1; empty when
    // they match. Parity is checked only where the terminal keeps the flag
    // (pseudo-terminals of some kernels refuse or drop it).
    std::vector<std::string> line_problems() const;
    bool parity_observable() const { return parity_observable_; }

    // Bytes written right behind the next answer, in the same write.
    void append_to_next_answer(Bytes bytes);
    // Writes bytes between answers; false when unplugged.
    bool send_unsolicited(std::span<const std::uint8_t> bytes);

private:
    class Channel;
    void serve();
    void stop_serving();
    void close_terminal();
    bool paced() const { return options_.bytes_per_second > 0; }
    std::chrono::steady_clock::duration wire_time(std::size_t n) const;
    void receive_paced(std::size_t n, bool queued);
    std::chrono::steady_clock::time_point delay_answer(std::chrono::milliseconds d);
    void write_paced(std::span<const std::uint8_t> bytes);
    void write_all(std::span<const std::uint8_t> bytes);
    void probe_parity();
    void start_replug();
    void replug();

    SimController& controller_;
    std::string dir_;
    int port_;
    Options options_;
    int master_ = -1;
    int slave_ = -1;
    int wake_ = -1;
    std::thread server_;
    bool parity_observable_ = false;

    std::mutex mutex_; // writes, the extra bytes and the stop flag
    std::condition_variable stop_cv_;
    bool stopping_ = false;
    Bytes extra_;
    // The serving thread's wire clock: when the wire is free again, when
    // the controller may start its next answer, when it last wrote one.
    std::chrono::steady_clock::time_point wire_free_{};
    std::chrono::steady_clock::time_point answer_from_{};
    std::chrono::steady_clock::time_point last_sent_{};

    std::mutex replug_mutex_; // the replug thread and its cancel flag
    std::condition_variable replug_cv_;
    bool replug_cancel_ = false;
    std::thread replug_;
};

} // namespace sim
