/*
 * Turns a ring of path objects into hole records. The header sets hole mode, both powers and
 * optional blowing, then the start of a segment becomes a relative move followed by a timed hole,
 * and the end switches blowing off again. The three steps also run separately, in that order, from
 * the layer dispatch.
 */
#include "builder/layer_passes.h"

#include "program/program_append.h"

void WriteHolePoints(ProgramWriter& writer, const LayerHoleParam& hole, const PathObject& object)
{
    const PathSegment* head = object.segments;
    if (head == nullptr)
        return;
    const PathSegment* s = head;
    do {
        const WorkPoint start{s->startX, s->startY};
        // A start equal to the current point is skipped, so starts A, A, B give two holes. MoveTo
        // keeps just the unit position, which is why the current point is set separately below.
        if (!writer.IsCurrentPoint(start)) {
            writer.MoveTo(start);
            AppendRecord1(writer.Program(), CODE_HOLE, IntWord(TimesThousand(hole.LaserTime, writer.Check())));
            writer.SetCurrentPoint(start);
        }
        s = s->next;
    } while (s != head);
}

void WriteHoleHeader(ProgramWriter& writer, const LayerHoleParam& hole)
{
    BinProgram& program = writer.Program();
    AppendCodeRecord(program, CODE_HOLE_MODE);
    AppendRecord2(program, CODE_HOLE_POWER, FloatWord(static_cast<float>(hole.HolePower1)),
                  FloatWord(static_cast<float>(hole.HolePower2)));
    if (hole.Blow != 0)
        AppendCodeRecord(program, CODE_BLOW_ON);
    // Forgetting the point lets a new pass make its first hole where the previous one stopped.
    writer.ClearCurrentPoint();
}

void WriteHoleObjects(ProgramWriter& writer, const LayerHoleParam& hole, const PathObject* objects)
{
    if (const PathObject* object = objects) {
        do {
            WriteHolePoints(writer, hole, *object);
            object = object->next;
        } while (object != objects);
    }
}

void WriteHoleEnd(ProgramWriter& writer, const LayerHoleParam& hole)
{
    if (hole.Blow != 0)
        AppendCodeRecord(writer.Program(), CODE_BLOW_OFF);
}

void WriteHolePass(ProgramWriter& writer, const LayerHoleParam& hole, const PathObject* objects)
{
    WriteHoleHeader(writer, hole);
    WriteHoleObjects(writer, hole, objects);
    WriteHoleEnd(writer, hole);
}
