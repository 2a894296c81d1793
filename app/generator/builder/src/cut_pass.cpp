/*
 * Writes the records of a cut layer: one header, a laser-on stretch for each path object, and an
 * end. The three steps can be called apart, so one header may serve several object lists, but they
 * must run in that order. The writer carries the head position from object to object. Gas blow
 * spans the whole pass under ALWAYS_BLOW and a single object under BLOW_LIGHT.
 */
#include "builder/layer_passes.h"

#include "program/program_append.h"

namespace {

// The test comes before truncation, so 0.4 still writes a record while 0 writes none.
void AppendDelayIfSet(ProgramWriter& writer, double delay)
{
    if (delay != 0.0)
        AppendRecord1(writer.Program(), CODE_DELAY, IntWord(TruncateToInt32(delay, writer.Check())));
}

WorkPoint StartOf(const PathSegment& s)
{
    return {s.startX, s.startY};
}

WorkPoint EndOf(const PathSegment& s)
{
    return {s.endX, s.endY};
}

} // namespace

void WriteCutObject(ProgramWriter& writer, const LayerCutParam& cut, const PathObject& object)
{
    const PathSegment* head = object.segments;
    if (head == nullptr)
        return;
    BinProgram& program = writer.Program();
    writer.MoveTo(StartOf(*head));
    // Lets the loop skip a first segment of zero length.
    writer.SetCurrentPoint(StartOf(*head));
    AppendDelayIfSet(writer, cut.DelayBeforeOpen);
    if (cut.BlowMode == BLOW_LIGHT)
        AppendCodeRecord(program, CODE_BLOW_ON);
    AppendCodeRecord(program, CODE_LASER_ON);
    AppendDelayIfSet(writer, cut.DelayAfterOpen);

    const PathSegment* s = head;
    do {
        // Only end points are read, so segments must join up: a gap would be crossed with the
        // laser on. Ends (10,0), (10,0), (10,5) after a start at (0,0) give two moves.
        if (!writer.IsCurrentPoint(EndOf(*s))) {
            writer.MoveTo(EndOf(*s));
            writer.SetCurrentPoint(EndOf(*s));
        }
        s = s->next;
    } while (s != head);

    AppendDelayIfSet(writer, cut.DelayBeforeClose);
    AppendCodeRecord(program, CODE_LASER_OFF);
    // Comes before the blow-off, so BLOW_LIGHT gas outlasts the laser by this delay.
    AppendDelayIfSet(writer, cut.DelayAfterClose);
    if (cut.BlowMode == BLOW_LIGHT)
        AppendCodeRecord(program, CODE_BLOW_OFF);
}

void WriteCutHeader(ProgramWriter& writer, const LayerCutParam& cut)
{
    BinProgram& program = writer.Program();
    RangeCheck& check = writer.Check();
    AppendCodeRecord(program, CODE_CUT_MODE);
    AppendRecord1(program, CODE_SPEED, FloatWord(static_cast<float>(cut.CutSpeed)));
    AppendRecord4(program, CODE_CUT_POWER, FloatWord(static_cast<float>(cut.CutPower1)),
                  FloatWord(static_cast<float>(cut.CutPower2)), FloatWord(static_cast<float>(cut.CornerPower1)),
                  FloatWord(static_cast<float>(cut.CornerPower2)));
    // The same delays that WriteCutObject writes as 32-bit words go here as 16-bit values.
    AppendCutDelays(program, TruncateToInt16(cut.DelayBeforeOpen, check),
                    TruncateToInt16(cut.DelayAfterOpen, check), TruncateToInt16(cut.DelayBeforeClose, check),
                    TruncateToInt16(cut.DelayAfterClose, check));
    if (cut.BlowMode == ALWAYS_BLOW)
        AppendCodeRecord(program, CODE_BLOW_ON);
}

void WriteCutObjects(ProgramWriter& writer, const LayerCutParam& cut, const PathObject* objects)
{
    // The ring is circular, so the walk ends on returning to its first object; null writes
    // nothing.
    if (const PathObject* object = objects) {
        do {
            WriteCutObject(writer, cut, *object);
            object = object->next;
        } while (object != objects);
    }
}

void WriteCutEnd(ProgramWriter& writer, const LayerCutParam& cut)
{
    if (cut.BlowMode == ALWAYS_BLOW)
        AppendCodeRecord(writer.Program(), CODE_BLOW_OFF);
}

void WriteCutPass(ProgramWriter& writer, const LayerCutParam& cut, const PathObject* objects)
{
    WriteCutHeader(writer, cut);
    WriteCutObjects(writer, cut, objects);
    WriteCutEnd(writer, cut);
}
