// The simulated controller's stores and the commands that use them: block
// transfers in both directions, the program store with its listing and
// current program, the controller's files, the settings map and texts, the
// run state, the passwords with their gating (entered kinds belong to the
// connection), format, reset and the firmware update with its restart.
//
// SimStore installs its commands into a SimController. Its handlers run
// under the controller's lock and take the store's own lock; the test side
// takes only the store's lock.
#pragma once

#include <chrono>
#include <functional>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sim_controller.h"

namespace sim {

struct StoredFile {
    std::string name;
    Bytes data;
};

// A download the controller committed: code, name and the bytes.
struct Commit {
    std::uint16_t code = 0;
    std::string name;
    Bytes data;
};

// How the controller answers upload block requests.
struct UploadShape {
    std::size_t block_size = 2000;
    std::int64_t declared_extra = 0; // declared size = real size + this
    std::uint16_t length_extra = 0;  // the block length field claims this many bytes more
    bool empty_blocks = false;       // every block empty and not last
    bool no_last_flag = false;
};

enum class ValueEnding { None, CrLf, Lf, Cr };

// A reply status for a name the controller does not hold.
inline constexpr std::int32_t kStatusNoSuchName = 5;

class SimStore {
public:
    explicit SimStore(SimController& controller);
    SimStore(const SimStore&) = delete;
    SimStore& operator=(const SimStore&) = delete;

    void add_program(const std::string& name, Bytes data);
    std::vector<StoredFile> programs() const;
    std::string current_program() const;
    // The current program's name as the controller reports it, whatever it
    // holds (a controller that matches names without case); empty: the
    // stored current program.
    void set_reported_current(const std::string& name);
    Bytes temporary_program() const;
    void add_file(const std::string& name, Bytes data);
    std::vector<StoredFile> files() const;

    void set_setting(const std::string& key, const std::string& value);
    std::map<std::string, std::string> settings() const;
    // How a value text ends in a query's answer, and whether a zero byte follows.
    void set_value_ending(ValueEnding ending, bool zero_byte);
    void set_listing_zero_byte(bool on);
    void set_upload_shape(UploadShape shape);
    // Upload blocks are numbered from offset + 1 (the link's test seam).
    void set_upload_block_offset(std::uint16_t offset);
    void set_hardware_id(std::uint16_t id);
    // The factory settings text that 1031 uploads (1030 replaces it).
    void set_factory_text(Bytes text);

    // Codes answered with status 23 until a password of kind has been entered.
    void protect(std::uint16_t code, std::uint16_t kind);
    void set_password(std::uint16_t kind, std::int32_t value);
    std::int32_t password(std::uint16_t kind) const;
    // Whether 1163 needs its kind entered first (the default).
    void set_modify_needs_entry(bool on);

    // Paces every answer of the store's commands as a serial wire of this
    // many bytes per second would (0: no pacing).
    void set_pace(double bytes_per_second);
    // Runs of stored and temporary programs end by themselves after this
    // long (0: they run until stopped).
    void set_run_length(std::chrono::milliseconds length);

    // Called with every request of the store's commands before it is
    // answered, on the transport's thread.
    void set_observer(std::function<void(const Request&)> observer);

    std::vector<Commit> commits() const;
    std::size_t aborts() const;
    int restarts() const;
    std::vector<std::string> violations() const;

private:
    struct Download {
        bool active = false;
        std::string name;
        std::uint32_t total = 0;
        std::uint16_t next = 1;
        Bytes data;
    };
    struct Upload {
        bool active = false;
        Bytes data;
        std::size_t sent = 0;
        std::uint16_t next = 1;
    };

    void install(SimController& controller);
    void add(SimController& controller, std::uint16_t code, std::size_t length,
             Answer (SimStore::*handler)(ControllerModel&, const Request&));

    Answer download(ControllerModel& m, const Request& r);
    Answer download_header(const Request& r, Download& d);
    Answer download_block(ControllerModel& m, const Request& r, Download& d);
    void commit(ControllerModel& m, std::uint16_t code, const Download& d);
    Answer upload(ControllerModel& m, const Request& r);
    Answer upload_size(const Request& r, Upload& u);
    Answer upload_block(const Request& r, Upload& u);
    bool upload_source(std::uint16_t code, const std::string& name, Bytes& out) const;

    Answer run_program(ControllerModel& m, const Request& r);
    Answer pause(ControllerModel& m, const Request& r);
    Answer resume(ControllerModel& m, const Request& r);
    Answer stop(ControllerModel& m, const Request& r);
    Answer run_temporary(ControllerModel& m, const Request& r);
    Answer remaining_space(ControllerModel& m, const Request& r);
    Answer zero_int(ControllerModel& m, const Request& r);
    Answer check_program(ControllerModel& m, const Request& r);
    Answer list_programs(ControllerModel& m, const Request& r);
    Answer list_files(ControllerModel& m, const Request& r);
    Answer remove_all(ControllerModel& m, const Request& r);
    Answer delete_program(ControllerModel& m, const Request& r);
    Answer set_current(ControllerModel& m, const Request& r);
    Answer delete_file(ControllerModel& m, const Request& r);
    Answer setting_text(ControllerModel& m, const Request& r);
    Answer hardware_id(ControllerModel& m, const Request& r);
    Answer enter_password(ControllerModel& m, const Request& r);
    Answer modify_password(ControllerModel& m, const Request& r);
    Answer format(ControllerModel& m, const Request& r);
    Answer reset(ControllerModel& m, const Request& r);
    void restart(ControllerModel& m, Answer& a);

    Answer listing(std::vector<StoredFile>& store, std::size_t& cursor, const Request& r);
    void parse_settings(const Bytes& text);
    void violation(std::string text);
    void pace(const Request& r, const Answer& a) const;

    mutable std::mutex mutex_;
    std::vector<StoredFile> programs_;
    std::vector<StoredFile> files_;
    std::string current_;
    std::string reported_current_;
    Bytes temporary_;
    std::size_t program_cursor_ = 0;
    std::size_t file_cursor_ = 0;
    std::map<std::string, std::string> settings_;
    Bytes factory_text_;
    Bytes default_text_;
    Bytes password_file_;
    std::map<std::uint16_t, Download> downloads_;
    std::map<std::uint16_t, Upload> uploads_;
    std::vector<Commit> commits_;
    std::size_t aborts_ = 0;
    int restarts_ = 0;
    std::vector<std::string> violations_;
    ValueEnding ending_ = ValueEnding::CrLf;
    bool value_zero_byte_ = false;
    bool listing_zero_byte_ = false;
    UploadShape shape_;
    std::uint16_t upload_block_offset_ = 0;
    std::uint16_t hardware_id_ = 241;
    std::map<std::uint16_t, std::uint16_t> protected_;
    std::map<std::uint16_t, std::int32_t> passwords_;
    std::set<std::uint16_t> entered_;    // kinds entered on the connection entered_on_
    std::uint64_t entered_on_ = 0;
    bool modify_needs_entry_ = true;
    double pace_ = 0.0;
    std::chrono::milliseconds run_length_{0};
    std::function<void(const Request&)> observer_;
};

} // namespace sim
