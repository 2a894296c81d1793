/*
 * Plays the controller's file, program, settings and password commands for tests. install() binds
 * each code to a handler through add(), whose wrapper runs the observer, drops passwords entered
 * on an earlier connection, applies the password gate, calls the handler under mutex_ and paces
 * the answer after unlocking. Block transfers keep their progress per code between requests.
 * Requests that break the protocol are noted in violations_. The public functions lock the same
 * non-recursive mutex, so handlers must not call them.
 */
#include "sim_store.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "sim_bytes.h"

namespace sim {
namespace {

constexpr std::size_t kBlock = 2000;
// Marks the final block in both directions, but as the number in an upload request it aborts the
// transfer.
constexpr std::uint16_t kLast = 0xFFFF;
constexpr std::int32_t kStatusPassword = 23;
constexpr std::int32_t kFreeSpace = 8 * 1024 * 1024;

Answer status(std::int32_t s)
{
    return Answer{s, {}};
}

Answer int_answer(std::int32_t v)
{
    Answer a;
    add32(a.data, static_cast<std::uint32_t>(v));
    return a;
}

// Takes the whole payload, so a trailing zero byte would become part of the name and keep it from
// matching.
std::string text_of(const Bytes& payload)
{
    return std::string(payload.begin(), payload.end());
}

// Names match exactly, including case. The pointer is valid only until the vector next grows or
// loses an entry.
StoredFile* find(std::vector<StoredFile>& store, const std::string& name)
{
    for (auto& f : store)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Replacing keeps the entry's place, so the listing order stays that of first arrival.
void put(std::vector<StoredFile>& store, const std::string& name, Bytes data)
{
    if (StoredFile* f = find(store, name))
        f->data = std::move(data);
    else
        store.push_back({name, std::move(data)});
}

} // namespace

SimStore::SimStore(SimController& controller)
{
    install(controller);
}

void SimStore::add(SimController& controller, std::uint16_t code, std::size_t length,
                   Answer (SimStore::*handler)(ControllerModel&, const Request&))
{
    // The handler captures this, so the store must outlive the controller's use of its commands.
    controller.set_command(code, {length, [this, handler, code](ControllerModel& m, const Request& r) {
        std::unique_lock lock(mutex_);
        // The observer is copied and called unlocked, so it may use the store's public functions
        // and may be replaced by another thread meanwhile.
        if (observer_) {
            auto observer = observer_;
            lock.unlock();
            observer(r);
            lock.lock();
        }
        // This must come before the gate, or kinds entered on the previous connection would still
        // open protected codes.
        if (m.connection != entered_on_) {
            // A new connection has entered nothing yet.
            entered_.clear();
            entered_on_ = m.connection;
        }
        Answer a;
        // A gated request never reaches its handler, so it changes no transfer state. After
        // protect(1003, 2), code 1003 gets status 23 until 1162 has entered kind 2.
        auto gate = protected_.find(code);
        if (gate != protected_.end() && entered_.count(gate->second) == 0)
            a = status(kStatusPassword);
        else
            a = (this->*handler)(m, r);
        // pace() locks mutex_ itself and may sleep, so calling it with the lock held would
        // deadlock.
        lock.unlock();
        pace(r, a);
        return a;
    }});
}

void SimStore::install(SimController& c)
{
    // One handler serves all these codes: the request's code picks the slot in downloads_ and, at
    // the end, the target in commit().
    for (std::uint16_t code : {1001, 1002, 1004, 1020, 1030, 1042, 1161, 1409, 1420, 1400})
        add(c, code, 0, &SimStore::download);
    // A code added here also needs a case in upload_source(), where an unlisted code yields the
    // password file.
    for (std::uint16_t code : {1005, 1021, 1031, 1043, 1160, 1410})
        add(c, code, 0, &SimStore::upload);
    add(c, 1003, 0, &SimStore::run_program);
    add(c, 1006, 6, &SimStore::pause);
    add(c, 2014, 6, &SimStore::resume);
    add(c, 1007, 6, &SimStore::stop);
    add(c, 1008, 6, &SimStore::run_temporary);
    add(c, 1009, 6, &SimStore::remaining_space);
    add(c, 1010, 6, &SimStore::zero_int);
    add(c, 1011, 6, &SimStore::zero_int);
    add(c, 1015, 0, &SimStore::check_program);
    add(c, 1016, 8, &SimStore::list_programs);
    add(c, 1018, 6, &SimStore::remove_all);
    add(c, 1019, 0, &SimStore::delete_program);
    add(c, 1029, 0, &SimStore::set_current);
    add(c, 1408, 8, &SimStore::list_files);
    add(c, 1411, 0, &SimStore::delete_file);
    add(c, 1022, 0, &SimStore::setting_text);
    add(c, 1062, 6, &SimStore::hardware_id);
    add(c, 1162, 12, &SimStore::enter_password);
    add(c, 1163, 12, &SimStore::modify_password);
    add(c, 1403, 6, &SimStore::format);
    add(c, 1404, 6, &SimStore::reset);
}

// Downloads: a header (block 0) starts over; blocks 1, 2, ... of 2000
// bytes follow and the last, 0xFFFF, carries the rest.
Answer SimStore::download(ControllerModel& m, const Request& r)
{
    // The first use of a code creates an inactive slot. Downloads under different codes can
    // interleave, while one code holds a single transfer.
    Download& d = downloads_[r.code];
    if (r.length < 10) {
        violation("code " + std::to_string(r.code) + ": transfer message of " + std::to_string(r.length) + " bytes");
        return status(kStatusBadRequest);
    }
    return le16(r.payload, 0) == 0 ? download_header(r, d) : download_block(m, r, d);
}

// A good header replaces whatever transfer the code had. A bad one ends it, so the blocks that
// follow are refused until a new header arrives.
Answer SimStore::download_header(const Request& r, Download& d)
{
    const std::size_t name_bytes = r.payload.size() >= 8 ? r.payload.size() - 8 : 0;
    const std::uint32_t total = le32(r.payload, 4);
    // True when the last byte is zero and the search over the bytes before it finds no other, so
    // the name cannot hold a zero byte.
    const bool zero_once = name_bytes >= 1 && r.payload.back() == 0 &&
                           std::find(r.payload.begin() + 8, r.payload.end() - 1, 0) == r.payload.end() - 1;
    // The count field covers what follows it, the 4-byte total plus the name with its zero: a
    // three-letter name gives 4 + 4 = 8. The zero_once test must precede name_bytes - 1, which
    // would wrap for a missing name.
    if (r.length < 15 || le16(r.payload, 2) != r.length - 10 || total == 0 || !zero_once ||
        name_bytes - 1 > 1024) {
        violation("code " + std::to_string(r.code) + ": bad transfer header");
        d.active = false;
        return status(kStatusBadRequest);
    }
    d = Download{true, std::string(r.payload.begin() + 8, r.payload.end() - 1), total, 1, {}};
    d.data.reserve(total);
    return {};
}

// Tests the whole block before storing a byte of it. The first failing test fills why, and a
// filled why ends the transfer, so the sender has to start over with a header.
Answer SimStore::download_block(ControllerModel& m, const Request& r, Download& d)
{
    const std::uint16_t number = le16(r.payload, 0);
    const std::size_t n = le16(r.payload, 2);
    const std::size_t left = d.active ? d.total - d.data.size() : 0;
    const bool last = number == kLast;
    char why[160] = {};
    // A numbered block must be full and leave something for the last one. A total of 4500 goes as
    // blocks 1 and 2 of 2000 and a last of 500; a total of 4000 goes as block 1 and a last of
    // 2000, and block 2 would be refused.
    if (!d.active)
        std::snprintf(why, sizeof why, "block %u without a header", number);
    else if (n != r.payload.size() - 4u)
        std::snprintf(why, sizeof why, "block %u: count %zu, %zu bytes", number, n, r.payload.size() - 4);
    else if (!last && number != d.next)
        std::snprintf(why, sizeof why, "block %u after %u", number, d.next - 1u);
    else if (!last && (n != kBlock || left <= kBlock))
        std::snprintf(why, sizeof why, "block %u: %zu bytes with %zu left", number, n, left);
    else if (last && (n != left || n == 0 || n > kBlock))
        std::snprintf(why, sizeof why, "last block: %zu bytes with %zu left", n, left);
    if (why[0] != 0) {
        violation("code " + std::to_string(r.code) + ": " + why);
        d.active = false;
        return status(kStatusBadRequest);
    }
    d.data.insert(d.data.end(), r.payload.begin() + 4, r.payload.end());
    // After the last block this wraps to 0, which goes unread because the next header sets it to 1
    // again.
    d.next = static_cast<std::uint16_t>(number + 1);
    Answer a;
    if (last) {
        d.active = false;
        commit(m, r.code, d);
        // The restart follows the commit, so the final part is already in commits_ when the answer
        // asks for the hang-up.
        if (r.code == 1400)
            restart(m, a); // the update is complete
    }
    return a;
}

// Each completed download is recorded in commits_, including the firmware parts, which are stored
// nowhere else.
void SimStore::commit(ControllerModel& m, std::uint16_t code, const Download& d)
{
    commits_.push_back({code, d.name, d.data});
    switch (code) {
    case 1001:
        put(programs_, d.name, d.data);
        break;
    case 1002:
        temporary_ = d.data;
        break;
    case 1004:
        temporary_ = d.data;
        // The state is set directly here, so run_length_ is not passed on as it is for 1003 and
        // 1008.
        m.state = 3;
        break;
    case 1020:
        parse_settings(d.data);
        break;
    case 1030:
        factory_text_ = d.data;
        break;
    case 1042:
        default_text_ = d.data;
        break;
    case 1161:
        password_file_ = d.data;
        break;
    case 1409:
        put(files_, d.name, d.data);
        break;
    default: // firmware parts: 1420, then 1400 restarts the controller
        break;
    }
}

// key=value lines ending in CR LF, CR CR LF or LF.
void SimStore::parse_settings(const Bytes& text)
{
    // The lines are merged into settings_: a key already there gets the new value, and keys the
    // text does not mention stay.
    std::string all(text.begin(), text.end());
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = all.find('\n', at);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(at, end - at);
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first equals sign splits the line, so "a=b=c" stores "b=c" under "a". Lines without
        // one, or with nothing before it, are skipped silently.
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && eq > 0)
            settings_[line.substr(0, eq)] = line.substr(eq + 1);
        // For a last line without a line feed this lands past the end and stops the loop.
        at = end + 1;
    }
}

Answer SimStore::upload(ControllerModel&, const Request& r)
{
    Upload& u = uploads_[r.code];
    if (r.length < 8) {
        violation("code " + std::to_string(r.code) + ": upload message of " + std::to_string(r.length) + " bytes");
        return status(kStatusBadRequest);
    }
    return le16(r.payload, 0) == 0 ? upload_size(r, u) : upload_block(r, u);
}

// Copies the source into the upload slot, so later changes to the store do not affect blocks still
// to be fetched. An unknown name leaves the slot inactive, and block requests after it are
// violations.
Answer SimStore::upload_size(const Request& r, Upload& u)
{
    // The name starts after the 2-byte block number and must end in the payload's only zero byte
    // from there on.
    if (r.length < 9 || r.payload.back() != 0 ||
        std::find(r.payload.begin() + 2, r.payload.end() - 1, 0) != r.payload.end() - 1) {
        violation("code " + std::to_string(r.code) + ": bad size request");
        return status(kStatusBadRequest);
    }
    const std::string name(r.payload.begin() + 2, r.payload.end() - 1);
    u = Upload{};
    u.next = static_cast<std::uint16_t>(upload_block_offset_ + 1);
    if (!upload_source(r.code, name, u.data))
        return status(kStatusNoSuchName);
    u.active = true;
    Answer a;
    add32(a.data, 0);
    // The sum is signed so that a negative declared_extra can understate the size: 5000 bytes with
    // -100 are declared as 4900.
    add32(a.data, static_cast<std::uint32_t>(static_cast<std::int64_t>(u.data.size()) + shape_.declared_extra));
    return a;
}

Answer SimStore::upload_block(const Request& r, Upload& u)
{
    const std::uint16_t number = le16(r.payload, 0);
    // An abort is accepted and counted even when no upload is active.
    if (number == kLast) {
        ++aborts_;
        u.active = false;
        return {};
    }
    // Blocks must be asked for in order, without repeats. Unlike a bad download block, a bad
    // request here leaves the transfer active, so the expected number still works afterwards.
    if (r.length != 8 || !u.active || number != u.next) {
        violation("code " + std::to_string(r.code) + ": block request " + std::to_string(number) +
                  (u.active ? "" : " without a size request"));
        return status(kStatusBadRequest);
    }
    ++u.next;
    // With blocks of 2000, 4500 bytes go out as 2000, 2000 and 500, and the third is marked last.
    // An empty source gives one empty last block. With empty_blocks set, sent never advances and
    // the upload stays open until it is aborted or started anew.
    const std::size_t n = shape_.empty_blocks ? 0 : std::min(shape_.block_size, u.data.size() - u.sent);
    const bool last = !shape_.empty_blocks && !shape_.no_last_flag && u.sent + n == u.data.size();
    Answer a;
    // The answer's first field is only the last marker, 0 or 0xFFFF, and does not repeat the block
    // number.
    add16(a.data, last ? kLast : 0);
    // length_extra falsifies only this field; the data that follows keeps its real n bytes.
    add16(a.data, static_cast<std::uint32_t>(n + shape_.length_extra));
    a.data.insert(a.data.end(), u.data.begin() + static_cast<std::ptrdiff_t>(u.sent),
                  u.data.begin() + static_cast<std::ptrdiff_t>(u.sent + n));
    u.sent += n;
    // With no_last_flag the upload stays active after its final byte, and further requests get
    // empty blocks.
    if (last)
        u.active = false;
    return a;
}

// Only the program and file stores look at the name and can fail. The other sources are single
// texts and always succeed, even when empty.
bool SimStore::upload_source(std::uint16_t code, const std::string& name, Bytes& out) const
{
    auto from = [&](const std::vector<StoredFile>& store) {
        for (const auto& f : store)
            if (f.name == name) {
                out = f.data;
                return true;
            }
        return false;
    };
    switch (code) {
    case 1005:
        return from(programs_);
    case 1410:
        return from(files_);
    case 1021:
        // Lines come out in key order, not in the order they were set. They are appended, so out
        // has to be empty on entry, as upload_size() ensures.
        for (const auto& [k, v] : settings_) {
            const std::string line = k + "=" + v + "\r\n";
            out.insert(out.end(), line.begin(), line.end());
        }
        return true;
    case 1031:
        out = factory_text_;
        return true;
    case 1043:
        out = default_text_;
        return true;
    default:
        out = password_file_;
        return true;
    }
}

Answer SimStore::run_program(ControllerModel& m, const Request& r)
{
    // An empty payload stands for the current program.
    const std::string name = text_of(r.payload);
    if (find(programs_, name.empty() ? current_ : name) == nullptr)
        return status(kStatusNoSuchName);
    m.start_run(run_length_);
    return {};
}

Answer SimStore::pause(ControllerModel& m, const Request&)
{
    // Only a running program (3) becomes paused (5). In another state the request changes nothing
    // and is still not refused.
    if (m.state == 3)
        m.state = 5;
    return {};
}

Answer SimStore::resume(ControllerModel& m, const Request&)
{
    if (m.state == 5)
        m.state = 3;
    return {};
}

Answer SimStore::stop(ControllerModel& m, const Request&)
{
    m.state = 1;
    return {};
}

Answer SimStore::run_temporary(ControllerModel& m, const Request&)
{
    // A download of zero bytes is refused at its header, so an empty text means that none has been
    // committed, or that a format removed it.
    if (temporary_.empty())
        return status(kStatusNoSuchName);
    m.start_run(run_length_);
    return {};
}

// Counts the programs only, not files or the temporary program. Capping used at kFreeSpace keeps
// the result from going below 0; 3000 stored bytes leave 8385608.
Answer SimStore::remaining_space(ControllerModel&, const Request&)
{
    std::size_t used = 0;
    for (const auto& p : programs_)
        used += p.data.size();
    return int_answer(kFreeSpace - static_cast<std::int32_t>(std::min<std::size_t>(used, kFreeSpace)));
}

Answer SimStore::zero_int(ControllerModel&, const Request&)
{
    return int_answer(0);
}

Answer SimStore::check_program(ControllerModel&, const Request& r)
{
    const StoredFile* f = find(programs_, text_of(r.payload));
    // An unknown name is reported as -1 in the data, not through a status.
    return int_answer(f == nullptr ? -1 : static_cast<std::int32_t>(f->data.size()));
}

// Index 0 starts a listing, 0xFFFF continues it, 0xFFFE gives the current
// program; past the end the name is empty.
Answer SimStore::listing(std::vector<StoredFile>& store, std::size_t& cursor, const Request& r)
{
    const std::uint16_t index = le16(r.payload, 0);
    const StoredFile* entry = nullptr;
    StoredFile reported;
    // The reported name need not exist in the store, so it is given with a size of 0. It applies
    // to the program listing only.
    if (index == 0xFFFE && !reported_current_.empty() && &store == &programs_) {
        reported.name = reported_current_;
        entry = &reported;
    } else if (index == 0xFFFE) {
        entry = find(store, current_);
    } else {
        // With two entries, index 0 gives the first, 0xFFFF the second, and another 0xFFFF moves
        // the cursor to 2 and yields the empty name. An unexpected index is noted but still
        // advances like 0xFFFF.
        cursor = index == 0 ? 0 : cursor + 1;
        if (index != 0 && index != 0xFFFF)
            violation("listing index " + std::to_string(index));
        entry = cursor < store.size() ? &store[cursor] : nullptr;
    }
    // Size 0 alone does not mean the end, since a reported current program has it too; the empty
    // name does.
    Answer a = int_answer(entry == nullptr ? 0 : static_cast<std::int32_t>(entry->data.size()));
    if (entry != nullptr)
        a.data.insert(a.data.end(), entry->name.begin(), entry->name.end());
    if (listing_zero_byte_)
        a.data.push_back(0);
    return a;
}

Answer SimStore::list_programs(ControllerModel&, const Request& r)
{
    return listing(programs_, program_cursor_, r);
}

Answer SimStore::list_files(ControllerModel&, const Request& r)
{
    return listing(files_, file_cursor_, r);
}

Answer SimStore::remove_all(ControllerModel&, const Request&)
{
    programs_.clear();
    // current_ is a name, so it must be cleared along with the programs or 0xFFFE and an unnamed
    // run would look for one that is gone.
    current_.clear();
    return {};
}

Answer SimStore::delete_program(ControllerModel&, const Request& r)
{
    const std::string name = text_of(r.payload);
    auto it = std::find_if(programs_.begin(), programs_.end(), [&](const StoredFile& f) { return f.name == name; });
    if (it == programs_.end())
        return status(kStatusNoSuchName);
    programs_.erase(it);
    if (current_ == name)
        current_.clear();
    return {};
}

Answer SimStore::set_current(ControllerModel&, const Request& r)
{
    const std::string name = text_of(r.payload);
    if (find(programs_, name) == nullptr)
        return status(kStatusNoSuchName);
    // Keeping the name and not a pointer lets a later download replace the program while it stays
    // current.
    current_ = name;
    return {};
}

Answer SimStore::delete_file(ControllerModel&, const Request& r)
{
    const std::string name = text_of(r.payload);
    auto it = std::find_if(files_.begin(), files_.end(), [&](const StoredFile& f) { return f.name == name; });
    if (it == files_.end())
        return status(kStatusNoSuchName);
    files_.erase(it);
    return {};
}

// "key=?" is answered with the value text, "key=value" stores it; the
// text arrives with its zero byte.
Answer SimStore::setting_text(ControllerModel&, const Request& r)
{
    // The empty test comes first because back() needs at least one byte.
    if (r.payload.empty() || r.payload.back() != 0 ||
        std::find(r.payload.begin(), r.payload.end() - 1, 0) != r.payload.end() - 1) {
        violation("setting text without exactly one zero byte at its end");
        return status(kStatusBadRequest);
    }
    const std::string text(r.payload.begin(), r.payload.end() - 1);
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return status(kStatusNoSuchName);
    const std::string key = text.substr(0, eq);
    const std::string value = text.substr(eq + 1);
    // "speed=?" asks and "speed=" stores an empty value, so a lone question mark cannot be stored
    // through this command.
    if (value != "?") {
        settings_[key] = value;
        return {};
    }
    auto it = settings_.find(key);
    if (it == settings_.end())
        return status(kStatusNoSuchName);
    // Indexed by ending_, so the order must match the enumerators of ValueEnding.
    static const char* const kEndings[] = {"", "\r\n", "\n", "\r"};
    const std::string answer = it->second + kEndings[static_cast<int>(ending_)];
    Answer a{0, Bytes(answer.begin(), answer.end())};
    if (value_zero_byte_)
        a.data.push_back(0);
    return a;
}

Answer SimStore::hardware_id(ControllerModel&, const Request&)
{
    Answer a;
    add16(a.data, hardware_id_);
    return a;
}

namespace {

// Shared by 1162 and 1163. Kind 255 is not among them, as enter_password() handles it beforehand.
bool password_kind(std::uint16_t kind)
{
    return kind == 1 || kind == 2 || kind == 4;
}

} // namespace

Answer SimStore::enter_password(ControllerModel&, const Request& r)
{
    const auto value = static_cast<std::int32_t>(le32(r.payload, 0));
    const std::uint16_t kind = le16(r.payload, 4);
    // Kind 255 with password 0 forgets all entered kinds, so protected codes are refused again on
    // the same connection.
    if (kind == 255) {
        if (value != 0) {
            violation("code 1162: kind 255 with a password other than 0");
            return status(kStatusBadRequest);
        }
        entered_.clear();
        return {};
    }
    if (!password_kind(kind)) {
        violation("code 1162: password kind " + std::to_string(kind));
        return status(kStatusBadRequest);
    }
    // A kind without a password is refused whatever the value, 0 included.
    auto it = passwords_.find(kind);
    if (it == passwords_.end() || it->second != value)
        return status(kStatusPassword);
    entered_.insert(kind);
    return {};
}

// 1163 replaces the password of its kind; by default only once that kind
// has been entered on this connection.
Answer SimStore::modify_password(ControllerModel&, const Request& r)
{
    const std::uint16_t kind = le16(r.payload, 4);
    if (!password_kind(kind)) {
        violation("code 1163: password kind " + std::to_string(kind));
        return status(kStatusBadRequest);
    }
    // Since a kind without a password cannot be entered, its first one has to come from
    // set_password() while this rule is on.
    if (modify_needs_entry_ && entered_.count(kind) == 0)
        return status(kStatusPassword);
    passwords_[kind] = static_cast<std::int32_t>(le32(r.payload, 0));
    return {};
}

// 1403 empties the stores.
Answer SimStore::format(ControllerModel&, const Request&)
{
    // Settings, the uploaded texts, passwords and entered kinds survive a format.
    programs_.clear();
    files_.clear();
    current_.clear();
    temporary_.clear();
    program_cursor_ = 0;
    file_cursor_ = 0;
    return {};
}

// 1404 restarts the controller as a firmware update does.
Answer SimStore::reset(ControllerModel& m, const Request&)
{
    Answer a;
    restart(m, a);
    return a;
}

// After this answer the controller is gone until it comes back: the
// connection ends with the next request.
void SimStore::restart(ControllerModel& m, Answer& a)
{
    // Shared by 1404 and the end of a 1400 download. Stored programs, files and settings are kept;
    // only the run state and the entered kinds are reset.
    ++restarts_;
    entered_.clear();
    m.state = 1;
    a.hang_up_after = true;
}

// Holds the answer for as long as the request and the answer would take
// on the wire, so throughput matches a serial line.
void SimStore::pace(const Request& r, const Answer& a) const
{
    double rate = 0.0;
    {
        // The rate is copied in its own scope so the lock is released before the sleep, leaving
        // the test side free to use the store meanwhile.
        std::lock_guard lock(mutex_);
        rate = pace_;
    }
    if (rate <= 0.0)
        return;
    // An 86-byte request and 100 data bytes count as 86 + 14 + 100 = 200 bytes, which at 1000
    // bytes per second holds the answer for 0.2 s.
    const double bytes = static_cast<double>(r.raw.size() + 14 + a.data.size());
    std::this_thread::sleep_for(std::chrono::duration<double>(bytes / rate));
}

// Takes no lock itself: the handlers that call it already run under mutex_.
void SimStore::violation(std::string text)
{
    violations_.push_back(std::move(text));
}

// Puts the program straight into the store, so nothing appears in commits_.
void SimStore::add_program(const std::string& name, Bytes data)
{
    std::lock_guard lock(mutex_);
    put(programs_, name, std::move(data));
}

// Returns a copy made under the lock, so the caller can go on reading it while handlers change the
// store.
std::vector<StoredFile> SimStore::programs() const
{
    std::lock_guard lock(mutex_);
    return programs_;
}

std::string SimStore::current_program() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

void SimStore::set_reported_current(const std::string& name)
{
    std::lock_guard lock(mutex_);
    reported_current_ = name;
}

Bytes SimStore::temporary_program() const
{
    std::lock_guard lock(mutex_);
    return temporary_;
}

void SimStore::add_file(const std::string& name, Bytes data)
{
    std::lock_guard lock(mutex_);
    put(files_, name, std::move(data));
}

std::vector<StoredFile> SimStore::files() const
{
    std::lock_guard lock(mutex_);
    return files_;
}

void SimStore::set_setting(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex_);
    settings_[key] = value;
}

std::map<std::string, std::string> SimStore::settings() const
{
    std::lock_guard lock(mutex_);
    return settings_;
}

void SimStore::set_value_ending(ValueEnding ending, bool zero_byte)
{
    std::lock_guard lock(mutex_);
    ending_ = ending;
    value_zero_byte_ = zero_byte;
}

void SimStore::set_listing_zero_byte(bool on)
{
    std::lock_guard lock(mutex_);
    listing_zero_byte_ = on;
}

void SimStore::set_upload_shape(UploadShape shape)
{
    // Read afresh for each block, so a change also affects an upload already under way.
    std::lock_guard lock(mutex_);
    shape_ = shape;
}

void SimStore::set_upload_block_offset(std::uint16_t offset)
{
    // Used only when a size request sets the first block number, so an upload already under way
    // keeps its numbering.
    std::lock_guard lock(mutex_);
    upload_block_offset_ = offset;
}

void SimStore::set_factory_text(Bytes text)
{
    std::lock_guard lock(mutex_);
    factory_text_ = std::move(text);
}

void SimStore::set_hardware_id(std::uint16_t id)
{
    std::lock_guard lock(mutex_);
    hardware_id_ = id;
}

void SimStore::protect(std::uint16_t code, std::uint16_t kind)
{
    // A code has one kind at a time; a second call replaces the first.
    std::lock_guard lock(mutex_);
    protected_[code] = kind;
}

void SimStore::set_password(std::uint16_t kind, std::int32_t value)
{
    std::lock_guard lock(mutex_);
    passwords_[kind] = value;
}

// Returns 0 both for a kind without a password and for a password of 0.
std::int32_t SimStore::password(std::uint16_t kind) const
{
    std::lock_guard lock(mutex_);
    auto it = passwords_.find(kind);
    return it == passwords_.end() ? 0 : it->second;
}

void SimStore::set_modify_needs_entry(bool on)
{
    std::lock_guard lock(mutex_);
    modify_needs_entry_ = on;
}

void SimStore::set_observer(std::function<void(const Request&)> observer)
{
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void SimStore::set_run_length(std::chrono::milliseconds length)
{
    // Takes effect at the next start; a program already running is not touched from here.
    std::lock_guard lock(mutex_);
    run_length_ = length;
}

void SimStore::set_pace(double bytes_per_second)
{
    std::lock_guard lock(mutex_);
    pace_ = bytes_per_second;
}

std::vector<Commit> SimStore::commits() const
{
    std::lock_guard lock(mutex_);
    return commits_;
}

std::size_t SimStore::aborts() const
{
    std::lock_guard lock(mutex_);
    return aborts_;
}

int SimStore::restarts() const
{
    std::lock_guard lock(mutex_);
    return restarts_;
}

std::vector<std::string> SimStore::violations() const
{
    std::lock_guard lock(mutex_);
    return violations_;
}

} // namespace sim
