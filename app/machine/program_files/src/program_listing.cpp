/*
 * Gathers the controller's program names on one thread for another to collect. ListProgramFiles
 * feeds the listing through SetCurrent, Add and Finish, while the other side polls Take until done
 * is set. The mutex guards the shared piece; the stop request is a separate atomic, looked at
 * between exchanges.
 */
#include "machine/program_listing.h"

#include <cstring>
#include <utility>

namespace machine {

void ProgramListing::SetCurrent(std::string name)
{
    std::lock_guard lock(mutex_);
    piece_.currentKnown = true;
    piece_.current = std::move(name);
}

void ProgramListing::Add(ProgramFileRow row)
{
    std::lock_guard lock(mutex_);
    piece_.rows.push_back(std::move(row));
}

void ProgramListing::Finish(int result)
{
    std::lock_guard lock(mutex_);
    piece_.done = true;
    piece_.result = result;
}

ProgramListing::Piece ProgramListing::Take()
{
    std::lock_guard lock(mutex_);
    // Copied rather than moved: only the rows are handed over once, while the current name, done
    // and result stay for later calls.
    Piece taken = piece_;
    piece_.rows.clear();
    return taken;
}

namespace {

std::string NameOf(const char (&buffer)[ZENTRAC_NAME_CAPACITY])
{
    // The length is bounded because a name may fill the buffer without a terminator.
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

} // namespace

int ListProgramFiles(ControllerHandle link, ProgramListing& listing)
{
    char name[ZENTRAC_NAME_CAPACITY] = {};
    std::int32_t size = 0;
    if (QMXGetCurProgramFile(link, name, &size) == 0)
        listing.SetCurrent(NameOf(name));
    // Otherwise the current program's name could pass for a first file.
    std::memset(name, 0, sizeof name);
    const int first = QMXFindFirstProgramFile(link, name, &size);
    if (first != 0) {
        listing.Finish(first);
        return first;
    }
    for (int rows = 0; rows < kMaxListedFiles && name[0] != 0 && !listing.Stopped(); ++rows) {
        listing.Add({NameOf(name), size});
        std::memset(name, 0, sizeof name);
        size = 0;
        // No query is made after the last permitted row.
        if (rows + 1 < kMaxListedFiles && QMXFindNextProgramFile(link, name, &size) != 0)
            break;
    }
    listing.Finish(0);
    return 0;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace machine
