/*
 * Builds work-program records and adds them to the end of a BinProgram. Each append places its
 * arguments in the value slots its layout calls for, and MakeRecord zeroes the rest. Only
 * AppendPackedMove may change a record already in the program; it asks PairTarget whether the last
 * one has room. AppendXGraveLine seals its record to prevent exactly that.
 */
#include "program/program_append.h"

namespace {

// The words fill V1, V2, ... in order; those not given stay zero.
BinProgramRecord MakeRecord(std::int16_t code, std::int16_t sub = FORM_PLAIN,
                            const std::array<std::uint32_t, kBinRecordValues>& words = {})
{
    BinProgramRecord record;
    record.Code = code;
    record.Sub = sub;
    record.V = words;
    return record;
}

// Puts lo in the low half so that it comes first in the little-endian stored form. The casts
// through uint16 stop sign extension: without them a negative lo would set every bit of hi. For
// example, (1, -1) gives 0xFFFF0001.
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
    program.Append(MakeRecord(code, FORM_PLAIN, {v1}));
}

void AppendRecord2(BinProgram& program, std::int16_t code, std::uint32_t v1, std::uint32_t v2)
{
    program.Append(MakeRecord(code, FORM_PLAIN, {v1, v2}));
}

void AppendRecord4(BinProgram& program, std::int16_t code, std::uint32_t v1, std::uint32_t v2,
                   std::uint32_t v3, std::uint32_t v4)
{
    program.Append(MakeRecord(code, FORM_PLAIN, {v1, v2, v3, v4}));
}

void AppendMove(BinProgram& program, std::int16_t code, std::int32_t a, std::int32_t b)
{
    program.Append(MakeRecord(code, FORM_MOVE, {IntWord(a), IntWord(b)}));
}

void AppendBandMove(BinProgram& program, std::int16_t code, std::int32_t step)
{
    // The two leading zeros are placeholders that bring the step to V3.
    program.Append(MakeRecord(code, FORM_BAND_MOVE, {0, 0, IntWord(step)}));
}

void AppendPackedMove(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap)
{
    if (run == 0 && gap == 0)
        return;
    if (BinProgramRecord* last = program.PairTarget(code)) {
        // Sub counts the pairs already present, so it is also the index of the next free one. With
        // Sub 1 the new pair goes to V[2] and V[3]. PairTarget refuses a record with Sub 4 or
        // more, so the last pair written ends at V[7].
        const auto pair = static_cast<std::size_t>(last->Sub);
        last->V[2 * pair] = IntWord(run);
        last->V[2 * pair + 1] = IntWord(gap);
        ++last->Sub;
        return;
    }
    program.Append(MakeRecord(code, FORM_PACKED_PAIRS, {IntWord(run), IntWord(gap)}));
}

void AppendXGraveLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      std::int32_t leadIn, std::int32_t leadOut)
{
    if (run == 0 && gap == 0)
        return;
    // Sub 1 makes this look like a record with one pair and room for more. Left open, it would let
    // the next packed move of the same code write its run and gap over leadIn and leadOut in V3
    // and V4.
    program.AppendSealed(
        MakeRecord(code, FORM_PACKED_PAIRS, {IntWord(run), IntWord(gap), IntWord(leadIn), IntWord(leadOut)}));
}

void AppendXGradeLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      float power1, float power2, float minPower1, float minPower2,
                      std::int32_t leadIn, std::int32_t leadOut)
{
    if (run == 0 && gap == 0)
        return;
    // The slot order differs from the parameter order: the lead lengths arrive last but go before
    // the powers.
    program.Append(MakeRecord(code, FORM_PLAIN,
                              {IntWord(run), IntWord(gap), IntWord(leadIn), IntWord(leadOut), FloatWord(power1),
                               FloatWord(power2), FloatWord(minPower1), FloatWord(minPower2)}));
}

void AppendYGradeLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      float power1, float power2, float minPower1, float minPower2)
{
    if (run == 0 && gap == 0)
        return;
    // There are no lead lengths here, so the powers start at V3 instead of V5, and V7 and V8 stay
    // zero.
    program.Append(MakeRecord(code, FORM_PLAIN,
                              {IntWord(run), IntWord(gap), FloatWord(power1), FloatWord(power2),
                               FloatWord(minPower1), FloatWord(minPower2)}));
}

void AppendCutDelays(BinProgram& program, std::int16_t d1, std::int16_t d2, std::int16_t d3,
                     std::int16_t d4)
{
    // Two delays share each word: d1 and d2 fill V1, d3 and d4 fill V2.
    program.Append(MakeRecord(CODE_CUT_DELAYS, FORM_PLAIN, {PackInt16Pair(d1, d2), PackInt16Pair(d3, d4)}));
}
