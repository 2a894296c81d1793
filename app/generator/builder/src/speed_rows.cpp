/*
 * Picks the engraving values whose speed range holds the requested speed, and writes such values
 * as one parameter record at the end of the program.
 */
#include "builder/engrave_passes.h"

#include <algorithm>

EngraveSpeedValues SelectSpeedRow(const EngraveConfig& config, double speed)
{
    // A count of -1 becomes 0 and one beyond the table becomes its size, so the loop stays inside
    // SpeedRows.
    const auto count = static_cast<std::size_t>(
        std::clamp(config.EPICount, 0, static_cast<std::int32_t>(config.SpeedRows.size())));
    for (std::size_t i = 0; i < count; ++i) {
        const EngraveSpeedRow& row = config.SpeedRows[i];
        // Both ends belong to the range, so a speed shared by two rows goes to the earlier one.
        if (row.MinSpeed <= speed && speed <= row.MaxSpeed)
            return {row.AccLen, row.XStartSpeed, row.XAcc, row.YSpeed, row.YAcc};
    }
    return {};
}

void AppendEngraveParams(ProgramWriter& writer, const EngraveSpeedValues& values)
{
    BinProgramRecord record;
    record.Code = CODE_ENGRAVE_PARAMS;
    record.V[0] = IntWord(writer.Units(values.AccLen));
    record.V[1] = FloatWord(static_cast<float>(values.XStartSpeed));
    record.V[2] = FloatWord(static_cast<float>(values.XAcc));
    record.V[3] = FloatWord(static_cast<float>(values.YSpeed));
    record.V[4] = FloatWord(static_cast<float>(values.YAcc));
    writer.Program().Append(record);
}
