#include "program/program_append.h"

namespace {

BinProgramRecord MakeRecord(std::int16_t code, std::int16_t sub = FORM_PLAIN)
{
    BinProgramRecord record;
    record.Code = code;
    record.Sub = sub;
    return record;
}

std::uint32_t PackInt16Pair(std::int16_t lo, std::int16_t hi)
{
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(lo)) |
           (static_cast<std::uint32_t>(static_cast<std::uint16_t>(hi)) << 16);
}

} // namespace

void AppendCodeRecord(BinProgram& program, std::int16_t code)
{
    program.Append(MakeRecord(code));
}

void AppendRecord1(BinProgram& program, std::int16_t code, std::uint32_t v1)
{
    BinProgramRecord record = MakeRecord(code);
    record.V[0] = v1;
    program.Append(record);
}

void AppendRecord2(BinProgram& program, std::int16_t code, std::uint32_t v1, std::uint32_t v2)
{
    BinProgramRecord record = MakeRecord(code);
    record.V[0] = v1;
    record.V[1] = v2;
    program.Append(record);
}

void AppendRecord4(BinProgram& program, std::int16_t code, std::uint32_t v1, std::uint32_t v2,
                   std::uint32_t v3, std::uint32_t v4)
{
    BinProgramRecord record = MakeRecord(code);
    record.V[0] = v1;
    record.V[1] = v2;
    record.V[2] = v3;
    record.V[3] = v4;
    program.Append(record);
}

void AppendMove(BinProgram& program, std::int16_t code, std::int32_t a, std::int32_t b)
{
    BinProgramRecord record = MakeRecord(code, FORM_MOVE);
    record.V[0] = IntWord(a);
    record.V[1] = IntWord(b);
    program.Append(record);
}

void AppendBandMove(BinProgram& program, std::int16_t code, std::int32_t step)
{
    BinProgramRecord record = MakeRecord(code, FORM_BAND_MOVE);
    record.V[2] = IntWord(step);
    program.Append(record);
}

void AppendPackedMove(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap)
{
    if (run == 0 && gap == 0)
        return;
    if (BinProgramRecord* last = program.PairTarget(code)) {
        const auto pair = static_cast<std::size_t>(last->Sub);
        last->V[2 * pair] = IntWord(run);
        last->V[2 * pair + 1] = IntWord(gap);
        ++last->Sub;
        return;
    }
    BinProgramRecord record = MakeRecord(code, FORM_PACKED_PAIRS);
    record.V[0] = IntWord(run);
    record.V[1] = IntWord(gap);
    program.Append(record);
}

void AppendXGraveLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      std::int32_t leadIn, std::int32_t leadOut)
{
    if (run == 0 && gap == 0)
        return;
    BinProgramRecord record = MakeRecord(code, FORM_PACKED_PAIRS);
    record.V[0] = IntWord(run);
    record.V[1] = IntWord(gap);
    record.V[2] = IntWord(leadIn);
    record.V[3] = IntWord(leadOut);
    program.AppendSealed(record);
}

void AppendXGradeLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      float power1, float power2, float minPower1, float minPower2,
                      std::int32_t leadIn, std::int32_t leadOut)
{
    if (run == 0 && gap == 0)
        return;
    BinProgramRecord record = MakeRecord(code);
    record.V = {IntWord(run),        IntWord(gap),        IntWord(leadIn),        IntWord(leadOut),
                FloatWord(power1),   FloatWord(power2),   FloatWord(minPower1),   FloatWord(minPower2)};
    program.Append(record);
}

void AppendYGradeLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      float power1, float power2, float minPower1, float minPower2)
{
    if (run == 0 && gap == 0)
        return;
    BinProgramRecord record = MakeRecord(code);
    record.V[0] = IntWord(run);
    record.V[1] = IntWord(gap);
    record.V[2] = FloatWord(power1);
    record.V[3] = FloatWord(power2);
    record.V[4] = FloatWord(minPower1);
    record.V[5] = FloatWord(minPower2);
    program.Append(record);
}

void AppendCutDelays(BinProgram& program, std::int16_t d1, std::int16_t d2, std::int16_t d3,
                     std::int16_t d4)
{
    BinProgramRecord record = MakeRecord(CODE_CUT_DELAYS);
    record.V[0] = PackInt16Pair(d1, d2);
    record.V[1] = PackInt16Pair(d3, d4);
    program.Append(record);
}
