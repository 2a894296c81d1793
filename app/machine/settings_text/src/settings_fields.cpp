/*
 * Describes the machine settings as one ordered table, where each row ties a key to a field of
 * SysConfig through a pair of accessors that work in double. SettingIntValue takes a field's value
 * out and maps it to the text's integer; StoreSettingValue maps a value read back and puts it into
 * the field. The map of a row decides both directions, so the two switch statements have to be
 * changed together.
 */
#include "machine/settings_fields.h"

#include <array>
#include <cmath>
#include <limits>

namespace machine {
namespace {

// Accessors of one record field. Integer fields receive values read as
// 32-bit integers; a byte field keeps the low byte.
#define QM_INT_FIELD(member)                                                             \
    [](const SysConfig& c) { return static_cast<double>(c.member); },                  \
        [](SysConfig& c, double v) {                                                     \
            c.member = static_cast<decltype(c.member)>(static_cast<std::int32_t>(v));   \
        }
// Like the integer macro, this expands to two lambdas with a comma between them, which fill get
// and set of a row. It has no step through a 32-bit integer, so fractions survive. The lambdas
// capture nothing, which lets them convert to plain function pointers.
#define QM_REAL_FIELD(member)                                                            \
    [](const SysConfig& c) { return static_cast<double>(c.member); },                  \
        [](SysConfig& c, double v) { c.member = static_cast<decltype(c.member)>(v); }

using F = SettingFormat;
using M = SettingMap;

// The order of the rows is the order of the lines in the text, so a new row belongs where its line
// should stand. MachineName and ArcDec have no accessors and must be handled before
// SettingIntValue or StoreSettingValue, which call them unchecked. The rows flagged kAxisTwoCopy
// have keys ending in 1, and one field serves both axes. MinCloseGasTime is an Int row over a real
// field: the text holds whole milliseconds, the field seconds with a fraction, so the integer
// accessor would cut 0.25 to 0.
const std::array kFields = {
    SettingField{"MachineName", F::Text, nullptr, nullptr},
    SettingField{"IOLevel", F::Int, QM_INT_FIELD(IOLevel)},
    SettingField{"LimitLevel", F::Int, QM_INT_FIELD(LimitLevel)},
    SettingField{"LaserMode", F::Int, QM_INT_FIELD(LaserMode)},
    SettingField{"MaxPower", F::Fixed2, QM_REAL_FIELD(LaserMaxPower)},
    SettingField{"HomeWorkTimes", F::Int, QM_INT_FIELD(HomeWorkTimes)},
    SettingField{"UnitPulses1", F::Fixed10, QM_REAL_FIELD(WorkBench.PulseUnitX)},
    SettingField{"Range1", F::Int, QM_INT_FIELD(WorkBench.RangeX)},
    SettingField{"IfZeroPlus1", F::Int, QM_INT_FIELD(WorkBench.HomeDirX), M::ZeroIsOne},
    SettingField{"UnitPulses2", F::Fixed10, QM_REAL_FIELD(WorkBench.PulseUnitY)},
    SettingField{"Range2", F::Int, QM_INT_FIELD(WorkBench.RangeY)},
    SettingField{"IfZeroPlus2", F::Int, QM_INT_FIELD(WorkBench.HomeDirY), M::ZeroIsOne},
    SettingField{"IfZero1", F::Int, QM_INT_FIELD(WorkBench.IfResetHome), M::NonZeroIsOne, kAxisTwoCopy},
    SettingField{"StartSpeed1", F::Fixed4, QM_REAL_FIELD(WorkBench.StartSpeed), M::Plain, kAxisTwoCopy},
    SettingField{"LocateSpeed1", F::Fixed4, QM_REAL_FIELD(WorkBench.SpaceSpeed), M::Plain, kAxisTwoCopy},
    SettingField{"WorkAcc1", F::Fixed4, QM_REAL_FIELD(WorkBench.WorkAcc), M::Plain, kAxisTwoCopy},
    SettingField{"Acc1", F::Fixed4, QM_REAL_FIELD(WorkBench.SpaceAcc), M::Plain, kAxisTwoCopy},
    SettingField{"ZeroSpeed1", F::Fixed4, QM_REAL_FIELD(WorkBench.HomeSpeed), M::Plain, kAxisTwoCopy},
    SettingField{"ConstantSpeed", F::Fixed4, QM_REAL_FIELD(WorkBench.ConstantSpeed)},
    SettingField{"JogSpeed1", F::Fixed4, QM_REAL_FIELD(WorkBench.MoveFasterSpeed), M::Plain, kAxisTwoCopy},
    SettingField{"JogLowSpeed1", F::Fixed4, QM_REAL_FIELD(WorkBench.MoveSlowerSpeed), M::Plain, kAxisTwoCopy},
    SettingField{"LaserDis", F::Fixed4, QM_REAL_FIELD(WorkBench.HeaderDistance)},
    SettingField{"UnitPulses3", F::Fixed10, QM_REAL_FIELD(AdvanceAxis.PulseUnitZ)},
    SettingField{"Range3", F::Int, QM_INT_FIELD(AdvanceAxis.RangeZ)},
    SettingField{"IfZeroPlus3", F::Int, QM_INT_FIELD(AdvanceAxis.HomeDirZ), M::ZeroIsOne},
    SettingField{"IfZero3", F::Int, QM_INT_FIELD(AdvanceAxis.IfResetHomeZ), M::NonZeroIsOne},
    SettingField{"StartSpeed3", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.StartSpeedZ)},
    SettingField{"LocateSpeed3", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.SpaceSpeedZ)},
    SettingField{"WorkAcc3", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.AccZ)},
    SettingField{"ZeroSpeed3", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.HomeSpeedZ)},
    SettingField{"JogSpeed3", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.MoveFasterSpeedZ)},
    SettingField{"JogLowSpeed3", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.MoveSlowerSpeedZ)},
    SettingField{"UnitPulses4", F::Fixed10, QM_REAL_FIELD(AdvanceAxis.PulseUnitU), M::Plain, kUBlock},
    SettingField{"Range4", F::Int, QM_INT_FIELD(AdvanceAxis.RangeU), M::Plain, kUBlock},
    SettingField{"IfZeroPlus4", F::Int, QM_INT_FIELD(AdvanceAxis.HomeDirU), M::ZeroIsOne, kUBlock},
    SettingField{"IfZero4", F::Int, QM_INT_FIELD(AdvanceAxis.IfResetHomeU), M::NonZeroIsOne, kUBlock},
    SettingField{"StartSpeed4", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.StartSpeedU), M::Plain, kUBlock},
    SettingField{"LocateSpeed4", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.SpaceSpeedU), M::Plain, kUBlock},
    SettingField{"WorkAcc4", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.AccU), M::Plain, kUBlock},
    SettingField{"ZeroSpeed4", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.HomeSpeedU), M::Plain, kUBlock},
    SettingField{"JogSpeed4", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.MoveFasterSpeedU), M::Plain, kUBlock},
    SettingField{"JogLowSpeed4", F::Fixed4, QM_REAL_FIELD(AdvanceAxis.MoveSlowerSpeedU), M::Plain, kUBlock},
    SettingField{"CutFraq", F::Int, QM_INT_FIELD(LaserVectorCut.LaserFreq)},
    SettingField{"CornerAcc", F::Fixed4, QM_REAL_FIELD(LaserVectorCut.CornerAcc)},
    SettingField{"MinCloseGasTime", F::Int, QM_REAL_FIELD(LaserVectorCut.CloseBlowTime), M::Millis},
    SettingField{"Gap1", F::Fixed4, QM_REAL_FIELD(LaserVectorCut.GapX)},
    SettingField{"Gap2", F::Fixed4, QM_REAL_FIELD(LaserVectorCut.GapY)},
    SettingField{"EngraveFraq", F::Int, QM_INT_FIELD(LaserEngrave.LaserFreq)},
    SettingField{"GradeFraq", F::Int, QM_INT_FIELD(LaserGradeEngrave.LaserFreq)},
    SettingField{"HoleFraq", F::Int, QM_INT_FIELD(LaserHole.LaserFreq)},
    SettingField{"ArcDec", F::Fixed4, nullptr, nullptr, M::Plain, kArcBlock},
    SettingField{"MultiLaserEn", F::Int, QM_INT_FIELD(WorkBench.MultiLaserEn)},
    SettingField{"btIfWithFeed", F::Int, QM_INT_FIELD(IFWITHFEED)},
    SettingField{"btFeedPause", F::Int, QM_INT_FIELD(IFFEEDPAUSE)},
};

#undef QM_INT_FIELD
#undef QM_REAL_FIELD

// Milliseconds of a time in seconds, rounded, held to 32 bits (0 for a
// value that is not finite).
std::int64_t Millis(double seconds)
{
    // 0.25 s gives 250, and 0.0014 s gives 1.
    const double ms = std::round(seconds * 1000.0);
    // Checked before the conversion below, which is undefined for NaN and infinity. It also
    // catches a product that overflowed.
    if (!std::isfinite(ms))
        return 0;
    // A double holds both 32-bit limits exactly, so the comparison needs no rounding margin.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(ms < lo ? lo : (ms > hi ? hi : ms));
}

} // namespace

// The span points into a table with static storage, so callers may keep it.
std::span<const SettingField> SettingFields() { return kFields; }

// Meant for rows with a get accessor. The maps other than Plain are used on Int rows only, so
// fixed-point rows need none of this.
std::int64_t SettingIntValue(const SettingField& field, const SysConfig& config)
{
    const double value = field.get(config);
    switch (field.map) {
    case M::ZeroIsOne:
        // The sense is inverted: a field of 0 is sent as 1, and any other value as 0.
        return value == 0 ? 1 : 0;
    case M::NonZeroIsOne:
        return value != 0 ? 1 : 0;
    case M::Millis:
        return Millis(value);
    case M::Plain:
        break;
    }
    // Plain Int rows read integer fields, and a double carries any 32-bit integer exactly, so the
    // cast loses nothing for those.
    return static_cast<std::int64_t>(value);
}

// Undoes the map of SettingIntValue as far as the text allows. The set accessor must not be null.
void StoreSettingValue(const SettingField& field, SysConfig& config, double value)
{
    switch (field.map) {
    case M::ZeroIsOne:
        // Only 0 and 1 come back. A field of 5 is sent as 0 and returns as 1, which still means
        // "not 0".
        field.set(config, value == 0 ? 1 : 0);
        return;
    case M::Millis:
        // 250 ms are stored as 0.25 s; anything finer than a millisecond was lost when the text
        // was written.
        field.set(config, value * 0.001);
        return;
    // The value is stored as it came: a field of 5 is sent as 1 and returns as 1, while a 2 from
    // the controller would stay 2.
    case M::NonZeroIsOne:
    case M::Plain:
        break;
    }
    field.set(config, value);
}

} // namespace machine
