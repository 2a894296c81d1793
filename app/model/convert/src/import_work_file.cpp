/*
 * Turns the records of a work file into open outlines, one shape for each unbroken stretch of
 * drawn movement. WorkTracer must get the records in order, because it keeps position, feed and
 * laser state between them and collects points until something breaks the stretch. Positions stay
 * in program units; points become millimetres, with y negated, only when they are stored.
 */
#include "convert/import_work_file.h"

#include "path2d/path.h"
#include "program/program_units.h"
#include "program/work_file.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxPairs = 4;

// Positions are summed in 64 bits, so a sum past the 32-bit range is held at the limit here
// instead of wrapping.
std::int32_t ToInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

class WorkTracer {
public:
    explicit WorkTracer(CShapeList& list) : list_(list) {}

    void Record(const BinProgramRecord& r);
    // Ends the last outline.
    void Finish() { End(); }

private:
    void MoveTo(std::int64_t x, std::int64_t y, bool drawn);
    void Run(int axis, std::int32_t run, std::int32_t gap);
    void Pairs(int axis, const BinProgramRecord& r);
    qm::PointF Here() const;
    void End();

    CShapeList& list_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    std::int64_t feed_ = 0; // how far the material was fed, added to y
    // Decides whether absolute and relative moves draw; runs draw whatever it holds.
    bool laser_ = false;
    std::vector<qm::PointF> piece_;
};

qm::PointF WorkTracer::Here() const
{
    // With y_ at 200 and feed_ at -1000 the sum is -800, so the stored y is plus 800 units in
    // millimetres.
    return {static_cast<float>(UnitsToMm(ToInt32(x_))), static_cast<float>(-UnitsToMm(ToInt32(y_ + feed_)))};
}

void WorkTracer::End()
{
    if (piece_.size() >= 2) {
        qm::Path path;
        path.AddLines(piece_);
        list_.AddTail(std::make_unique<CShape>(path).release());
    }
    piece_.clear();
}

void WorkTracer::MoveTo(std::int64_t x, std::int64_t y, bool drawn)
{
    if (!drawn) {
        End();
        x_ = x;
        y_ = y;
        return;
    }
    // The start is stored only now, before the position changes, so undrawn moves leave no points
    // behind.
    if (piece_.empty())
        piece_.push_back(Here());
    x_ = x;
    y_ = y;
    const qm::PointF p = Here();
    if (!(p == piece_.back()))
        piece_.push_back(p);
}

// A run along the axis (0 x, 1 y) is drawn; the gap after it is not.
void WorkTracer::Run(int axis, std::int32_t run, std::int32_t gap)
{
    if (axis == 0)
        MoveTo(x_ + run, y_, true);
    else
        MoveTo(x_, y_ + run, true);
    // Without a gap the next run goes on in the same outline: two runs of 100 with gap 0 give one
    // outline, with gap 50 they give two, from 0 to 100 and from 150 to 250.
    if (gap == 0)
        return;
    if (axis == 0)
        MoveTo(x_ + gap, y_, false);
    else
        MoveTo(x_, y_ + gap, false);
}

void WorkTracer::Pairs(int axis, const BinProgramRecord& r)
{
    // Pair k takes V[2k] and V[2k + 1], so four pairs reach V[7]; a record with a count outside 1
    // to 4 draws nothing.
    if (r.Sub < 1 || r.Sub > kMaxPairs)
        return;
    for (int k = 0; k < r.Sub; ++k)
        Run(axis, WordInt(r.V[2 * k]), WordInt(r.V[2 * k + 1]));
}

void WorkTracer::Record(const BinProgramRecord& r)
{
    switch (r.Code) {
    case CODE_ABS_MOVE:
        MoveTo(WordInt(r.V[0]), WordInt(r.V[1]), laser_);
        break;
    case CODE_REL_MOVE:
        if (r.Sub == FORM_BAND_MOVE) {
            // The outline has to end before the feed changes, or the next point would be joined to
            // it across the feed. x_ and y_ stay as they are.
            End();
            feed_ -= WordInt(r.V[2]);
        } else {
            MoveTo(x_ + WordInt(r.V[0]), y_ + WordInt(r.V[1]), laser_);
        }
        break;
    case CODE_X_GRAVE:
        Pairs(0, r);
        break;
    case CODE_Y_GRAVE:
        Pairs(1, r);
        break;
    case CODE_X_GRADE:
        Run(0, WordInt(r.V[0]), WordInt(r.V[1]));
        break;
    case CODE_Y_GRADE:
        Run(1, WordInt(r.V[0]), WordInt(r.V[1]));
        break;
    case CODE_LASER_ON:
        laser_ = true;
        break;
    case CODE_LASER_OFF:
        laser_ = false;
        End();
        break;
    default:
        break;
    }
}

} // namespace

void ImportWorkRecords(std::span<const BinProgramRecord> records, CShapeList& list)
{
    WorkTracer tracer(list);
    for (const BinProgramRecord& r : records)
        tracer.Record(r);
    // The records may stop while an outline is still being drawn; without this its points would be
    // lost.
    tracer.Finish();
}

bool ImportWorkFile(const std::string& path, CShapeList& list)
{
    BinProgram program;
    if (ReadWorkFile(path, &program) != WorkFileStatus::Ok)
        return false;
    ImportWorkRecords(program.Records(), list);
    return true;
}
