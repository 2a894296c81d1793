/*
 * Writes relative moves while keeping the last position in absolute units. Both ends are converted
 * to units before subtracting, so rounding does not add up along a path. Results beyond int32 are
 * clamped and raise the range check.
 */
#include "builder/program_writer.h"

#include "program/program_append.h"

namespace {

// Difference of two unit positions; a difference beyond int32 raises the check.
std::int32_t Delta(std::int32_t to, std::int32_t from, RangeCheck& check)
{
    const std::int64_t d = static_cast<std::int64_t>(to) - from;
    if (d > INT32_MAX || d < INT32_MIN) {
        check.Raise();
        return d > 0 ? INT32_MAX : INT32_MIN;
    }
    return static_cast<std::int32_t>(d);
}

} // namespace

void ProgramWriter::MoveTo(WorkPoint p)
{
    const std::int32_t x = Units(p.x);
    const std::int32_t y = Units(p.y);
    AppendMove(program_, CODE_REL_MOVE, Delta(x, lastX_, check_), Delta(y, lastY_, check_));
    lastX_ = x;
    lastY_ = y;
}

std::int32_t ProgramWriter::Difference(std::int32_t to, std::int32_t from)
{
    return Delta(to, from, check_);
}

void ProgramWriter::ShiftLastX(std::int64_t units)
{
    // Shifts the remembered x without writing a record; the 64-bit sum lets an overflow be seen
    // before narrowing.
    const std::int64_t x = lastX_ + units;
    if (x > INT32_MAX || x < INT32_MIN) {
        check_.Raise();
        lastX_ = x > 0 ? INT32_MAX : INT32_MIN;
        return;
    }
    lastX_ = static_cast<std::int32_t>(x);
}
