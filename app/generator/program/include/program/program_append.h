// The append operations through which the builders add records to a program.
// Values are 32-bit words (IntWord, FloatWord); every slot not written is 0.
#pragma once

#include "program/bin_program_record.h"

#include <cstdint>

void AppendCodeRecord(BinProgram& program, std::int16_t code);
void AppendRecord1(BinProgram& program, std::int16_t code, std::uint32_t v1);
void AppendRecord2(BinProgram& program, std::int16_t code, std::uint32_t v1, std::uint32_t v2);
void AppendRecord4(BinProgram& program, std::int16_t code, std::uint32_t v1, std::uint32_t v2,
                   std::uint32_t v3, std::uint32_t v4);
// Form 3: V1 = a, V2 = b. Moves of (0, 0) are appended as well.
void AppendMove(BinProgram& program, std::int16_t code, std::int32_t a, std::int32_t b);
// Form 4: V1 = V2 = 0, V3 = step.
void AppendBandMove(BinProgram& program, std::int16_t code, std::int32_t step);
// One (run, gap) pair of form 1. Nothing when both are 0; otherwise merged as
// the next pair into the last record when that has this code, fewer than four
// pairs and is open to merging, else a new record with Sub 1.
void AppendPackedMove(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap);
// Sub 1, V1 run, V2 gap, V3 leadIn, V4 leadOut; nothing when run and gap are
// both 0. The record is closed to merging, so its lead lengths stay.
void AppendXGraveLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      std::int32_t leadIn, std::int32_t leadOut);
// Long layout: V1 run, V2 gap, V3 leadIn, V4 leadOut, V5..V8 powers (float
// words); nothing when run and gap are both 0.
void AppendXGradeLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      float power1, float power2, float minPower1, float minPower2,
                      std::int32_t leadIn, std::int32_t leadOut);
// V1 run, V2 gap, V3..V6 powers (float words); nothing when run and gap are
// both 0.
void AppendYGradeLine(BinProgram& program, std::int16_t code, std::int32_t run, std::int32_t gap,
                      float power1, float power2, float minPower1, float minPower2);

// The CutDelays record: four int16 at bytes 4, 6, 8 and 10.
void AppendCutDelays(BinProgram& program, std::int16_t d1, std::int16_t d2, std::int16_t d3,
                     std::int16_t d4);
