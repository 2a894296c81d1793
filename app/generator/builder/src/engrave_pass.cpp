/*
 * Writes one engraving pass: mode, speed, powers and speed-dependent settings first, then the scan
 * lines of each object, then the closing records. Lines are stored as relative distances in
 * machine units, each measured from the writer's last position, so that position must be brought
 * up to date after each record. Objects and their segments are circular lists, walked until the
 * head comes round again.
 */
#include "builder/engrave_passes.h"

#include "program/program_append.h"
#include "program/scan_predicates.h"

namespace {

WorkPoint StartOf(const PathSegment& s)
{
    return {s.startX, s.startY};
}

WorkPoint EndOf(const PathSegment& s)
{
    return {s.endX, s.endY};
}

// The scan lines of one object: a move to the start of every line, then one
// (run, gap) pair a segment, the last of a line with gap 0. A segment that is
// neither vertical nor horizontal counts as horizontal.
void WriteEngraveObject(ProgramWriter& writer, const PathObject& object)
{
    const PathSegment* head = object.segments;
    if (head == nullptr)
        return;
    BinProgram& program = writer.Program();
    bool inRun = false;
    const PathSegment* s = head;
    do {
        // A segment reached across a gap needs no move: the gap of the previous pair already ends
        // at its start.
        if (!inRun)
            writer.MoveTo(StartOf(*s));
        const bool vertical = IsVerticalSegment(*s);
        const std::int16_t code = vertical ? CODE_Y_GRAVE : CODE_X_GRAVE;
        const std::int32_t end = writer.Units(vertical ? s->endY : s->endX);
        // With the last position at 1000, an end at 1500 and the next start at 1800, the pair is
        // (500, 300) and the last position becomes 1800.
        const std::int32_t run = writer.Difference(end, vertical ? writer.LastY() : writer.LastX());
        const PathSegment* next = s->next;
        // The test against head keeps the last segment from being joined to the first, and a lone
        // segment from being compared with itself.
        if (next != head && IsSameScanLine(*s, *next)) {
            const std::int32_t gapEnd = writer.Units(vertical ? next->startY : next->startX);
            AppendPackedMove(program, code, run, writer.Difference(gapEnd, end));
            writer.SetLastPosition(StartOf(*next));
            writer.SetCurrentPoint(StartOf(*next));
            inRun = true;
        } else {
            AppendPackedMove(program, code, run, 0);
            writer.SetLastPosition(EndOf(*s));
            writer.SetCurrentPoint(EndOf(*s));
            inRun = false;
        }
        s = next;
    } while (s != head);
}

} // namespace

void WriteEngraveHeader(ProgramWriter& writer, const LayerEngraveParam& engrave, const EngraveConfig& config)
{
    BinProgram& program = writer.Program();
    AppendCodeRecord(program, CODE_ENGRAVE_MODE);
    AppendRecord1(program, CODE_SPEED, FloatWord(static_cast<float>(engrave.EngraveSpeed)));
    AppendRecord2(program, CODE_ENGRAVE_POWER, FloatWord(static_cast<float>(engrave.EngravePower1)),
                  FloatWord(static_cast<float>(engrave.EngravePower2)));
    if (engrave.Blow != 0)
        AppendCodeRecord(program, CODE_BLOW_ON);
    AppendEngraveParams(writer, SelectSpeedRow(config, engrave.EngraveSpeed));
}

void WriteEngraveObjects(ProgramWriter& writer, double shortenLength, PathObject* objects)
{
    // Shortening has to come before the loop, because the records are computed from the segment
    // ends.
    ShortenScanLines(objects, shortenLength);
    if (const PathObject* object = objects) {
        do {
            WriteEngraveObject(writer, *object);
            object = object->next;
        } while (object != objects);
    }
}

// Takes the same blow value as the header, so that switching on and switching off stay paired.
void WriteEngraveEnd(ProgramWriter& writer, std::int32_t blow)
{
    AppendCodeRecord(writer.Program(), CODE_LASER_OFF);
    if (blow != 0)
        AppendCodeRecord(writer.Program(), CODE_BLOW_OFF);
}

void WriteEngravePass(ProgramWriter& writer, const LayerEngraveParam& engrave, const EngraveConfig& config,
                      double shortenLength, PathObject* objects)
{
    WriteEngraveHeader(writer, engrave, config);
    WriteEngraveObjects(writer, shortenLength, objects);
    WriteEngraveEnd(writer, engrave.Blow);
}
