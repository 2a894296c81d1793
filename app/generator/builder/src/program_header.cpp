/*
 * Writes the records that open a program and brings the path rings into the same coordinates. The
 * band's rectangle is widened to cover the whole array, bounds and datum are derived from that,
 * and the rings are then moved relative to this datum. WriteProgramHeader does it all in order,
 * while the header records and the start move can also be called on their own. IfImmediateOut
 * decides between relative and absolute positioning.
 */
#include "builder/program_header.h"

#include "builder/program_layout.h"
#include "builder/ring_moves.h"
#include "program/program_append.h"
#include "settings/settings_globals.h"

namespace {

void AppendBounds(ProgramWriter& writer, std::int16_t code, qm::PointF min, qm::PointF max)
{
    AppendRecord4(writer.Program(), code, IntWord(writer.Units(min.x)), IntWord(writer.Units(min.y)),
                  IntWord(writer.Units(max.x)), IntWord(writer.Units(max.y)));
}

void AppendJobOptions(ProgramWriter& writer)
{
    const SoftConfig& soft = g_SoftConfig;
    BinProgram& program = writer.Program();
    RangeCheck& check = writer.Check();
    // Delays are stored in thousandths and lengths in machine units, both as integers, while
    // speeds and powers go out as float words.
    AppendRecord2(program, CODE_WORK_OPTION, IntWord(soft.WorkCount),
                  IntWord(TimesThousand(soft.WorkDelay, check)));
    AppendRecord4(program, CODE_FEED_OPTION, IntWord(writer.Units(soft.FeedLen)), FloatWord(soft.FeedSpeed),
                  IntWord(TimesThousand(soft.FeedDelay, check)), 0);
    AppendRecord4(program, CODE_EDGE_PARA, IntWord(writer.Units(soft.ClipBlank)), FloatWord(soft.ClipSpeed),
                  FloatWord(soft.ClipPower1), FloatWord(soft.ClipPower2));
}

} // namespace

ProgramStart WriteHeaderRecords(ProgramWriter& writer, const qm::RectF& band)
{
    ProgramStart start;
    // Bounds and datum cover all array copies, but the array pitch comes from the single band.
    start.output = GetOutputRectangle(band);
    const ArrayLayout array = GetArrayLayout(band);
    const ProgramBounds bounds = ComputeProgramBounds(start.output);
    start.datum = {bounds.datumX, bounds.datumY};
    BinProgram& program = writer.Program();

    if (g_SoftConfig.IfImmediateOut != 0)
        AppendBounds(writer, CODE_REL_BOUND, bounds.relMin, bounds.relMax);
    else
        AppendBounds(writer, CODE_ABS_BOUND, bounds.absMin, bounds.absMax);
    AppendJobOptions(writer);
    AppendRecord4(program, CODE_ARRAY_PARAM, IntWord(array.countX), IntWord(writer.Units(array.pitchX)),
                  IntWord(array.countY), IntWord(writer.Units(array.pitchY)));
    AppendCodeRecord(program, CODE_LASER_OFF);
    return start;
}

void WriteStartMove(ProgramWriter& writer, const ProgramDatum& datum)
{
    // Immediate output starts wherever the head is, so no absolute move is written, matching the
    // relative bounds in the header.
    if (g_SoftConfig.IfImmediateOut == 0)
        AppendMove(writer.Program(), CODE_ABS_MOVE, writer.Units(datum.x), writer.Units(datum.y));
}

ProgramDatum WriteProgramHeader(ProgramWriter& writer, const qm::RectF& band, PathLayer* ring)
{
    const ProgramStart start = WriteHeaderRecords(writer, band);
    // Uses the same rectangle as the header, so the rings and the start move refer to one datum.
    MoveRingsToDatum(start.output, ring);
    WriteStartMove(writer, start.datum);
    return start.datum;
}
