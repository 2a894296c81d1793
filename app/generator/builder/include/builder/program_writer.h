// The state through which a builder writes one program: the last position in
// program units (every relative value is the new converted position less
// it), the current point that lets cut and hole passes skip zero-length
// steps, and the range check of every converted value.
#pragma once

#include "program/bin_program_record.h"
#include "program/program_units.h"

#include <cstdint>
#include <optional>

struct WorkPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const WorkPoint&, const WorkPoint&) = default;
};

class ProgramWriter {
public:
    explicit ProgramWriter(BinProgram& program) : program_(program) {}

    BinProgram& Program() { return program_; }
    RangeCheck& Check() { return check_; }

    // MmToUnits of the length as single precision, range-checked.
    std::int32_t Units(double mm) { return MmToUnits(static_cast<float>(mm), check_); }

    // Appends a RelMove (form 3) from the last position to p, also when it
    // is (0, 0), and makes p's units the last position.
    void MoveTo(WorkPoint p);
    // Makes p's units the last position without writing a record (after a
    // packed pair, whose run and gap carried the head there).
    void SetLastPosition(WorkPoint p)
    {
        lastX_ = Units(p.x);
        lastY_ = Units(p.y);
    }

    // Moves the last position by `units` in x without writing a record
    // (the other head took over), range-checked.
    void ShiftLastX(std::int64_t units);

    // The current point; none at the start of a hole pass, so that its first
    // hole is drilled wherever it lies.
    bool IsCurrentPoint(WorkPoint p) const { return current_ && *current_ == p; }
    void SetCurrentPoint(WorkPoint p) { current_ = p; }
    void ClearCurrentPoint() { current_.reset(); }

    // to - from, range-checked.
    std::int32_t Difference(std::int32_t to, std::int32_t from);

    std::int32_t LastX() const { return lastX_; }
    std::int32_t LastY() const { return lastY_; }

private:
    BinProgram& program_;
    RangeCheck check_;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
    std::optional<WorkPoint> current_ = WorkPoint{};
};
