/*
 * Builds a complete program for two laser heads from a list of shapes. Run writes the opening
 * records, takes the shapes band by band from FeedBandWalk, writes the header with the first band
 * and a relative feed move before each later one, and hands each band to BuildDoubleHeadLayers.
 * The selected head and the flag for written work live in state_ and carry over from band to band.
 * Finish turns the outcome into a status and empties the program when the job was cancelled or no
 * work was written.
 */
#include "builder/double_head_builder.h"

#include "builder/double_head_layers.h"
#include "builder/feed_bands.h"
#include "builder/program_header.h"
#include "program/program_append.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <vector>

namespace {

// The head a program starts with: the home head, unless an immediate output
// starts at a left or right anchor.
int StartHead()
{
    int head = g_SysConfig.WorkBench.HomeDirX != 0 ? 1 : 2;
    if (g_SoftConfig.IfImmediateOut == 0)
        return head;
    switch (g_ProjectParams.LaserHeadPos) {
    case HEAD_LEFT_UP:
    case HEAD_LEFT_DOWN:
    case HEAD_LEFT_MIDDLE:
        head = 1;
        break;
    case HEAD_RIGHT_UP:
    case HEAD_RIGHT_MIDDLE:
    case HEAD_RIGHT_DOWN:
        head = 2;
        break;
    // Any other position leaves the home head chosen above.
    default:
        break;
    }
    return head;
}

class DoubleHeadBuild {
public:
    DoubleHeadBuild(const CShapeList& list, BinProgram& program, WorkerServices& services,
                    const TressleCalls& tressle)
        : program_(program), services_(services), writer_(program),
          paths_(static_cast<float>(g_SysConfig.LaserVectorCut.CurveDisperse * 0.2), false, services, tressle)
    {
        // Both vectors share one index, and a band is a list of these indices. Just pointers are
        // kept, so the list has to outlive the builder.
        shapes_.reserve(list.GetCount());
        bounds_.reserve(list.GetCount());
        for (const CShape* shape : list) {
            shapes_.push_back(shape);
            bounds_.push_back(shape->GetBoundsF());
        }
    }

    BuildStatus Run();

private:
    bool WriteBand(const std::vector<std::size_t>& indices, double g);
    void WriteHeader(const std::vector<std::size_t>& band, double g);
    void WriteProgramEnd();
    BuildStatus Finish(bool cancelled);

    BinProgram& program_;
    WorkerServices& services_;
    ProgramWriter writer_;
    OutputPaths paths_;
    std::vector<const CShape*> shapes_;
    std::vector<qm::RectF> bounds_;
    DoubleHeadState state_;
    DoubleHeadBand band_;
    std::int32_t bandUnits_ = 0; // offset of the last band written, in units
};

BuildStatus DoubleHeadBuild::Run()
{
    // Tested before the first record is appended, so an empty list leaves the program as it was.
    if (shapes_.empty())
        return BuildStatus::NoData;
    state_.head = StartHead();
    AppendCodeRecord(program_, CODE_VERSION);
    AppendCodeRecord(program_, CODE_WORK_BEGIN);
    services_.SetProgress(5.0);

    FeedBandWalk bands(bounds_);
    bool first = true;
    // The walk holds its first band from construction on, so that band is used before Next is
    // called. Next also returns false for a shape that fits no band; the loop then ends normally
    // and Finish looks at the abort flag.
    for (bool more = !bands.Band().empty(); more; more = bands.Next(services_)) {
        if (services_.IsCancelled())
            return Finish(true);
        const double g = bands.Offset();
        if (first) {
            WriteHeader(bands.Band(), g);
        } else {
            // Absolute offsets are converted first and subtracted afterwards, so conversion errors
            // do not add up over the bands. Going from 0 to 500 units gives a move of 0 - 500 =
            // -500.
            const std::int32_t u = writer_.Units(static_cast<float>(g));
            AppendBandMove(program_, CODE_REL_MOVE, bandUnits_ - u);
            bandUnits_ = u;
        }
        band_.first = first;
        if (!WriteBand(bands.Band(), g))
            return Finish(true);
        first = false;
    }
    WriteProgramEnd();
    return Finish(false);
}

void DoubleHeadBuild::WriteHeader(const std::vector<std::size_t>& band, double g)
{
    qm::RectF r = UnionBounds(bounds_, band);
    if (g != 0.0)
        r.y = static_cast<float>(r.y + g);
    const ProgramStart start = WriteHeaderRecords(writer_, r);
    // Set with the first band and then left alone, so the later bands are placed by the same
    // drawing bounds.
    band_.drawing = start.output;
    // The first band's rings are output shifted by its offset; later bands
    // are fed relative to it.
    bandUnits_ = writer_.Units(static_cast<float>(g));
    if (g_SoftConfig.IfImmediateOut == 0) {
        // The start move is made by a head that can reach the datum.
        const double distance = g_SysConfig.WorkBench.HeaderDistance;
        const double rangeX = g_SysConfig.WorkBench.RangeX;
        // With a head distance of 300 and a range of 1300, head 2 cannot start at x = 120, so head
        // 1 takes over; head 1 at x = 1100 has 200 left, less than 300, so head 2 takes over. The
        // else keeps the second test from undoing the first.
        if (state_.head == 2 && start.datum.x < distance) {
            AppendRecord1(program_, CODE_MULTI_LASER_SEL, IntWord(1));
            state_.head = 1;
            writer_.ClearCurrentPoint();
        } else if (state_.head == 1 && rangeX - start.datum.x < distance) {
            AppendRecord1(program_, CODE_MULTI_LASER_SEL, IntWord(2));
            state_.head = 2;
            writer_.ClearCurrentPoint();
        }
    }
    WriteStartMove(writer_, start.datum);
}

bool DoubleHeadBuild::WriteBand(const std::vector<std::size_t>& indices, double g)
{
    band_.g = g;
    // band_ is reused, so the previous band's shapes have to go first.
    band_.shapes.clear();
    for (std::size_t i : indices)
        band_.shapes.push_back(shapes_[i]);
    return BuildDoubleHeadLayers(writer_, band_, state_, paths_, services_);
}

void DoubleHeadBuild::WriteProgramEnd()
{
    const double distance = g_SysConfig.WorkBench.HeaderDistance;
    const int home = g_SysConfig.WorkBench.HomeDirX != 0 ? 1 : 2;
    AppendCodeRecord(program_, CODE_MULTI_LASER_OFF);
    if (distance > 0.0) {
        // 3 - home is the other head. It gets its distance between the off and on records, and the
        // home head is selected last.
        AppendRecord1(program_, CODE_MULTI_LASER_SEL, IntWord(3 - home));
        AppendRecord1(program_, CODE_MULTI_LASER_DIS, IntWord(writer_.Units(distance)));
    }
    AppendCodeRecord(program_, CODE_MULTI_LASER_ON);
    AppendRecord1(program_, CODE_MULTI_LASER_SEL, IntWord(home));
    AppendCodeRecord(program_, CODE_WORK_END);
}

BuildStatus DoubleHeadBuild::Finish(bool cancelled)
{
    if (cancelled) {
        program_.Clear();
        return BuildStatus::Cancelled;
    }
    if (writer_.Check().Raised())
        ReportJobError(services_, kValueOutOfRangeMessage);
    if (services_.IsAborted())
        return BuildStatus::Error;
    // Without work the program holds nothing but its framing records, which are dropped here.
    if (!state_.wroteWork) {
        program_.Clear();
        return BuildStatus::NoData;
    }
    return BuildStatus::Ok;
}

} // namespace

BuildStatus BuildDoubleHeadProgramOf(const CShapeList& list, BinProgram& program, WorkerServices& services,
                                     const TressleCalls& tressle)
{
    return DoubleHeadBuild(list, program, services, tressle).Run();
}

BuildStatus BuildDoubleHeadProgram(BinProgram& program, WorkerServices& services)
{
    if (g_ShapeList == nullptr)
        return BuildStatus::NoData;
    return BuildDoubleHeadProgramOf(*g_ShapeList, program, services);
}
