// The placement line of a job-list record, read without the locale.
#include "workthread/job_list_file.h"

#include "settings/settings_globals.h"

#include <charconv>
#include <cmath>

namespace {

// A fixed set of characters, where std::isspace would ask the locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One number at `at` after blanks; false (and `at` unchanged) when none.
bool ScanNumber(std::string_view line, std::size_t& at, float& value)
{
    // Works on a copy, so a failed scan leaves the caller's position alone.
    std::size_t i = at;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    bool negative = false;
    // std::from_chars takes no leading plus, so the sign is read here and applied at the end.
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    // A second sign is no number.
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        return false;
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(line.data() + i, line.data() + line.size(), v, std::chars_format::general);
    if (end == line.data() + i)
        return false;
    // On this error from_chars leaves v untouched, which would pass the value off as 0; the
    // infinity makes PlacementUsable refuse it.
    if (ec == std::errc::result_out_of_range)
        v = INFINITY; // such a value is never usable
    value = negative ? -v : v;
    at = static_cast<std::size_t>(end - line.data());
    return true;
}

} // namespace

int ScanPlacement(std::string_view line, JobListPlacement& placement)
{
    // The order of the numbers on the line. "50 40 5 x" sets width, height and left, returns 3 and
    // leaves bottom as it was.
    float* fields[] = {&placement.width, &placement.height, &placement.left, &placement.bottom};
    std::size_t at = 0;
    int count = 0;
    for (float* field : fields) {
        if (!ScanNumber(line, at, *field))
            break;
        ++count;
    }
    return count;
}

bool PlacementUsable(const JobListPlacement& p)
{
    const WorkBenchConfig& bench = g_SysConfig.WorkBench;
    // Sizes and positions may reach 100 times the table's range: RangeX 1300 allows 130000 either
    // way. Working in double keeps the product from overflowing an int.
    const double maxX = 100.0 * std::abs(static_cast<double>(bench.RangeX));
    const double maxY = 100.0 * std::abs(static_cast<double>(bench.RangeY));
    const auto within = [](float v, double limit) { return std::isfinite(v) && std::abs(v) <= limit; };
    return p.width > 0.0f && p.height > 0.0f && within(p.width, maxX) && within(p.height, maxY) &&
           within(p.left, maxX) && within(p.bottom, maxY);
}
