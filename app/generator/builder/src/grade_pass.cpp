/*
 * Writes grade engraving passes, where each run burns at a power that follows its grey level.
 * Adjoining segments are merged into one run that takes their highest level, and GradePowers turns
 * the level into two powers. GradeRuns adds lead lengths fitted to the outline's edges by
 * EdgeLead, while the double-head variant writes the same runs without leads. As in plain
 * engraving, distances are relative to the writer's last position, which is moved on after each
 * run.
 */
#include "builder/engrave_passes.h"

#include "program/program_append.h"
#include "program/scan_predicates.h"

#include <algorithm>

namespace {

constexpr double kOneIn255 = 0.00392156862745098;
constexpr int kFullLevel = 254; // from this level on a run burns at full power

WorkPoint StartOf(const PathSegment& s)
{
    return {s.startX, s.startY};
}

WorkPoint EndOf(const PathSegment& s)
{
    return {s.endX, s.endY};
}

// The last segment of the stretch of segments continuing s without a gap
// (never past the object's head), and the highest level over it.
const PathSegment* ContinuedRunEnd(const PathSegment* s, const PathSegment* head, int* level)
{
    *level = std::max(s->startLevel, s->endLevel);
    // Stopping at head keeps a run from wrapping round to the object's first segment.
    while (s->next != head && IsContinuedScanLine(*s, *s->next)) {
        s = s->next;
        *level = std::max(*level, static_cast<int>(std::max(s->startLevel, s->endLevel)));
    }
    return s;
}

// Expects the last segment of a merged run, as returned by ContinuedRunEnd; a segment that
// continues without a gap would otherwise be taken for one before a gap.
bool GapFollows(const PathSegment* s, const PathSegment* head)
{
    return s->next != head && IsSameScanLine(*s, *s->next);
}

// The first two starts and ends of the object's lines, gathered on two
// sides: with lines scanned alternately in both directions, each side
// follows one edge of the outline.
struct ObjectEdges {
    EdgePoints a;
    EdgePoints b;
};

ObjectEdges GatherEdges(const PathSegment* head)
{
    ObjectEdges edges;
    bool sideA = true;
    bool continued = false;
    const PathSegment* s = head;
    do {
        if (!continued)
            (sideA ? edges.a : edges.b).Add(s->startX, s->startY);
        int level = 0;
        s = ContinuedRunEnd(s, head, &level);
        if (GapFollows(s, head)) {
            // The next segment belongs to the same line, so its start is not an edge point.
            continued = true;
        } else {
            (sideA ? edges.b : edges.a).Add(s->endX, s->endY);
            // Swapped once per line, in step with parity in WriteObject.
            sideA = !sideA;
            continued = false;
        }
        s = s->next;
    } while (s != head);
    return edges;
}

// The powers of a run at grey level w: the minimum power plus w/255 of the
// range above it (no range when the maximum lies below the minimum).
struct GradePowers {
    explicit GradePowers(const LayerGradeParam& grade)
        : grade_(grade), range1_(std::max(grade.GradePower1 - grade.GradeMinPower1, 0.0)),
          range2_(std::max(grade.GradePower2 - grade.GradeMinPower2, 0.0))
    {
    }
    // With a minimum of 20, a maximum of 60 and level 51, the power is 51 * 40 / 255 + 20 = 28.
    // With a maximum of 10 the range is 0 and each level gives 20.
    float Power1(int level) const { return static_cast<float>(level * range1_ * kOneIn255 + grade_.GradeMinPower1); }
    float Power2(int level) const { return static_cast<float>(level * range2_ * kOneIn255 + grade_.GradeMinPower2); }
    float Min1() const { return static_cast<float>(grade_.GradeMinPower1); }
    float Min2() const { return static_cast<float>(grade_.GradeMinPower2); }

private:
    // Kept by reference, so the layer's parameters must outlive this object.
    const LayerGradeParam& grade_;
    double range1_;
    double range2_;
};

// The values of one pass that every run needs.
class GradeRuns {
public:
    GradeRuns(ProgramWriter& writer, const LayerGradeParam& grade) : writer_(writer), grade_(grade), powers_(grade) {}

    void WriteObject(const PathObject& object);

private:
    void WriteRun(bool vertical, std::int32_t run, std::int32_t gap, int level, double leadIn, double leadOut);

    ProgramWriter& writer_;
    const LayerGradeParam& grade_;
    GradePowers powers_;
    // Stays true until the first gap of the pass is written, across objects too. Until then the
    // lead-in is fitted to the outline; afterwards it is the plain grade length.
    bool firstLine_ = true;
};

void GradeRuns::WriteRun(bool vertical, std::int32_t run, std::int32_t gap, int level, double leadIn,
                         double leadOut)
{
    BinProgram& program = writer_.Program();
    // From the full level on no powers are put in the record. Leads go with horizontal runs;
    // vertical ones have no place for them.
    if (level >= kFullLevel) {
        if (vertical)
            AppendPackedMove(program, CODE_Y_GRAVE, run, gap);
        else
            AppendXGraveLine(program, CODE_X_GRAVE, run, gap, writer_.Units(leadIn), writer_.Units(leadOut));
        return;
    }
    const float power1 = powers_.Power1(level);
    const float power2 = powers_.Power2(level);
    const float min1 = powers_.Min1();
    const float min2 = powers_.Min2();
    if (vertical)
        AppendYGradeLine(program, CODE_Y_GRADE, run, gap, power1, power2, min1, min2);
    else
        AppendXGradeLine(program, CODE_X_GRADE, run, gap, power1, power2, min1, min2, writer_.Units(leadIn),
                         writer_.Units(leadOut));
}

void GradeRuns::WriteObject(const PathObject& object)
{
    const PathSegment* head = object.segments;
    if (head == nullptr)
        return;
    // Gathered over the whole object beforehand, since the leads of the first line already need
    // points from the second.
    const ObjectEdges edges = GatherEdges(head);
    const double length = grade_.GradeLength;
    const double step = grade_.GradeStepLength;
    bool parity = false;
    bool inRun = false;
    const PathSegment* s = head;
    do {
        if (!inRun) {
            writer_.MoveTo(StartOf(*s));
            writer_.SetCurrentPoint(StartOf(*s));
            // Becomes true on the first line, so odd lines start on side a and even lines on side
            // b, just as GatherEdges sorted them.
            parity = !parity;
        }
        int level = 0;
        s = ContinuedRunEnd(s, head, &level);
        const EdgePoints& startSide = parity ? edges.a : edges.b;
        const EdgePoints& endSide = parity ? edges.b : edges.a;
        // Plain leads are the default; those at the outer ends of a line may be replaced by fitted
        // ones below.
        double leadIn = length;
        double leadOut = length;
        if (firstLine_)
            leadIn = EdgeLead(startSide, length, step);

        const bool vertical = IsVerticalSegment(*s);
        // s is now the last segment of the merged run while the last position is still at the
        // run's start, so the difference covers all the merged segments.
        const std::int32_t end = writer_.Units(vertical ? s->endY : s->endX);
        const std::int32_t run = writer_.Difference(end, vertical ? writer_.LastY() : writer_.LastX());
        const PathSegment* next = s->next;
        if (GapFollows(s, head)) {
            firstLine_ = false;
            const std::int32_t gapEnd = writer_.Units(vertical ? next->startY : next->startX);
            WriteRun(vertical, run, writer_.Difference(gapEnd, end), level, leadIn, leadOut);
            writer_.SetLastPosition(StartOf(*next));
            writer_.SetCurrentPoint(StartOf(*next));
            inRun = true;
        } else {
            // The count is tested first because y[0] and y[1] are meaningful just with two points.
            // On odd lines whose end points share one y, the plain lead-out is kept.
            const bool flatEnd = endSide.count >= 2 && endSide.y[0] == endSide.y[1];
            if (!(parity && flatEnd))
                leadOut = EdgeLead(endSide, length, step);
            WriteRun(vertical, run, 0, level, leadIn, leadOut);
            writer_.SetLastPosition(EndOf(*s));
            writer_.SetCurrentPoint(EndOf(*s));
            inRun = false;
        }
        // s was moved to the end of the run, so this skips the merged segments; reaching head ends
        // the object.
        s = next;
    } while (s != head);
}

void AppendGradeEngraveParams(ProgramWriter& writer, const LayerGradeParam& grade)
{
    BinProgramRecord record;
    record.Code = CODE_GRADE_ENGRAVE_PARAMS;
    // The length goes in as whole machine units and the powers as float bits, so the order and
    // type of these words must stay as they are.
    record.V[0] = IntWord(writer.Units(grade.GradeLength));
    record.V[1] = FloatWord(static_cast<float>(grade.GradePower1));
    record.V[2] = FloatWord(static_cast<float>(grade.GradePower2));
    record.V[3] = FloatWord(static_cast<float>(grade.GradeMinPower1));
    record.V[4] = FloatWord(static_cast<float>(grade.GradeMinPower2));
    writer.Program().Append(record);
}

// The runs of one object of a double-head output: no lead lengths, the
// short layout along X too, and packed pairs from the full level on.
void WriteDoubleHeadGradeObject(ProgramWriter& writer, const GradePowers& powers, const PathObject& object)
{
    const PathSegment* head = object.segments;
    if (head == nullptr)
        return;
    bool inRun = false;
    const PathSegment* s = head;
    do {
        if (!inRun)
            writer.MoveTo(StartOf(*s));
        int level = 0;
        s = ContinuedRunEnd(s, head, &level);
        const bool vertical = IsVerticalSegment(*s);
        const std::int32_t end = writer.Units(vertical ? s->endY : s->endX);
        const std::int32_t run = writer.Difference(end, vertical ? writer.LastY() : writer.LastX());
        const PathSegment* next = s->next;
        const bool gap = GapFollows(s, head);
        // The last run of a line gets 0 here, which also keeps next from being read as part of the
        // same line.
        const std::int32_t off =
            gap ? writer.Difference(writer.Units(vertical ? next->startY : next->startX), end) : 0;
        if (level >= kFullLevel)
            AppendPackedMove(writer.Program(), vertical ? CODE_Y_GRAVE : CODE_X_GRAVE, run, off);
        else
            AppendYGradeLine(writer.Program(), vertical ? CODE_Y_GRADE : CODE_X_GRADE, run, off,
                             powers.Power1(level), powers.Power2(level), powers.Min1(), powers.Min2());
        // After a gap the position is the next run's start, otherwise this run's end. The next run
        // is measured from here, so leaving it out would count the gap twice.
        const WorkPoint to = gap ? StartOf(*next) : EndOf(*s);
        writer.SetLastPosition(to);
        writer.SetCurrentPoint(to);
        inRun = gap;
        s = next;
    } while (s != head);
}

} // namespace

void WriteGradeHeader(ProgramWriter& writer, const LayerGradeParam& grade, const EngraveConfig& config)
{
    BinProgram& program = writer.Program();
    AppendCodeRecord(program, CODE_GRADE_ENGRAVE_MODE);
    AppendRecord1(program, CODE_SPEED, FloatWord(static_cast<float>(grade.GradeSpeed)));
    if (grade.Blow != 0)
        AppendCodeRecord(program, CODE_BLOW_ON);
    AppendEngraveParams(writer, SelectSpeedRow(config, grade.GradeSpeed));
    // Carries the powers and minimum powers, for which this header has no separate power record.
    AppendGradeEngraveParams(writer, grade);
}

void WriteGradeObjects(ProgramWriter& writer, const LayerGradeParam& grade, const PathObject* objects)
{
    // One GradeRuns serves the whole ring, so what it remembers about the first line carries over
    // from object to object.
    GradeRuns runs(writer, grade);
    if (const PathObject* object = objects) {
        do {
            runs.WriteObject(*object);
            object = object->next;
        } while (object != objects);
    }
}

void WriteDoubleHeadGradeObjects(ProgramWriter& writer, const LayerGradeParam& grade, const PathObject* objects)
{
    // Worked out once for all objects, as the power ranges depend on the layer alone.
    const GradePowers powers(grade);
    if (const PathObject* object = objects) {
        do {
            WriteDoubleHeadGradeObject(writer, powers, *object);
            object = object->next;
        } while (object != objects);
    }
}

void WriteGradePass(ProgramWriter& writer, const LayerGradeParam& grade, const EngraveConfig& config,
                    const PathObject* objects)
{
    WriteGradeHeader(writer, grade, config);
    WriteGradeObjects(writer, grade, objects);
    // Grade passes close with the same records as plain engraving, given this layer's own blow
    // setting.
    WriteEngraveEnd(writer, grade.Blow);
}
