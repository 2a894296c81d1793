/*
 * Builds the tables that tie each INI key to the record field it fills, one SectionKeys for each
 * section. An entry keeps the address of its field, so a table may be used only while the record
 * it was built from is alive. The kind and the digits of an entry steer the conversion done by
 * FormatValue and ApplyValue. Writing follows the order of the entries, while reading finds them
 * by name. Sections with numbered rows also carry a function that makes the keys of one row on
 * demand.
 */
#include "config_keys.h"

#include "profile/number_text.h"

#include <string>

namespace qm::config {

namespace {

// The field is taken by reference and kept as a pointer, so it must be a lasting member of the
// record and not a temporary.
KeyBinding Int(std::string key, std::int32_t& field) { return {std::move(key), ValueKind::Int, &field}; }
// The pointer type alone selects the byte conversion; the kind is not consulted for it.
KeyBinding Byte(std::string key, std::uint8_t& field) { return {std::move(key), ValueKind::Byte, &field}; }
// The digits are the decimals used in writing and have no effect on reading. Whatever lies beyond
// them is lost in a save and reload, so a field with very small values needs more than the default
// 4.
KeyBinding Real(std::string key, double& field, int digits = 4)
{
    return {std::move(key), ValueKind::Real, &field, digits};
}
// Float fields need their own overload because the binding stores a pointer of the field's exact
// type. Their values are parsed as double and narrowed afterwards.
KeyBinding Real(std::string key, float& field, int digits = 4)
{
    return {std::move(key), ValueKind::Real, &field, digits};
}
// The two flag kinds write the same "1" or "0" but read differently. FlagAtoi goes by the number,
// so "00" clears the flag; FlagText goes by the exact text, so "00" sets it.
KeyBinding FlagAtoi(std::string key, std::int32_t& field) { return {std::move(key), ValueKind::FlagAtoi, &field}; }
KeyBinding FlagText(std::string key, std::int32_t& field) { return {std::move(key), ValueKind::FlagText, &field}; }

// Sanitising lets pulse units go down to 1e-8 for X and Y and 1e-9 for Z and U. With 4 decimals
// such a value would be saved as 0.0000, while 10 decimals keep 1e-9 as 0.0000000010.
constexpr int kPulseUnitDigits = 10;
constexpr int kLeadDigits = 6;

SectionKeys BaseInfo(SysConfig& c)
{
    // The entry is spelled out because no helper above makes the Language kind. The nullopt marks
    // a section without numbered rows.
    return {"BaseInfo", {{"Language", ValueKind::Language, &c.Language}}, std::nullopt};
}

// MachineName is bound to the whole record and not to its character array, because reading stores
// it through SetMachineName, which takes the record. LaserMaxPower keeps one decimal, so 85.26 is
// saved as 85.3.
SectionKeys MotionCard(SysConfig& c)
{
    return {"MotionCard",
            {
                {"MachineName", ValueKind::Text, MachineNameRef{&c}},
                Byte("IOLevel", c.IOLevel),
                Int("CardType", c.CardType),
                Byte("LimitLevel", c.LimitLevel),
                Byte("LaserMode", c.LaserMode),
                Real("LaserMaxPower", c.LaserMaxPower, 1),
                Int("HomeWorkTimes", c.HomeWorkTimes),
                Byte("IFWITHFEED", c.IFWITHFEED),
                Byte("IFFEEDPAUSE", c.IFFEEDPAUSE),
            },
            std::nullopt};
}

// IfResetHome is read as a number here, whereas the matching flags of the Z and U axes are
// compared as text. Changing the kind would change how existing files with unusual flag values
// load.
SectionKeys WorkBench(WorkBenchConfig& w)
{
    return {"WorkBench",
            {
                Real("PulseUnitX", w.PulseUnitX, kPulseUnitDigits),
                Int("RangeX", w.RangeX),
                Byte("HomeDirX", w.HomeDirX),
                Real("PulseUnitY", w.PulseUnitY, kPulseUnitDigits),
                Int("RangeY", w.RangeY),
                Byte("HomeDirY", w.HomeDirY),
                FlagAtoi("IfResetHome", w.IfResetHome),
                Real("StartSpeed", w.StartSpeed),
                Real("WorkAcc", w.WorkAcc),
                Real("SpaceAcc", w.SpaceAcc),
                Real("SpaceSpeed", w.SpaceSpeed),
                Real("HomeSpeed", w.HomeSpeed),
                Real("ConstantSpeed", w.ConstantSpeed),
                Real("MoveFasterSpeed", w.MoveFasterSpeed),
                Real("MoveSlowerSpeed", w.MoveSlowerSpeed),
                Real("HeaderDistance", w.HeaderDistance),
                Int("MultiLaserEn", w.MultiLaserEn),
            },
            std::nullopt};
}

// Both axes share one section, so the axis letter at the end of each key is what keeps the Z and U
// values apart.
SectionKeys AdvanceAxis(AdvanceAxisConfig& a)
{
    return {"AdvanceAxis",
            {
                Real("PulseUnitZ", a.PulseUnitZ, kPulseUnitDigits),
                Int("RangeZ", a.RangeZ),
                Byte("HomeDirZ", a.HomeDirZ),
                FlagText("IfResetHomeZ", a.IfResetHomeZ),
                Real("StartSpeedZ", a.StartSpeedZ),
                Real("SpaceSpeedZ", a.SpaceSpeedZ),
                Real("AccZ", a.AccZ),
                Real("HomeSpeedZ", a.HomeSpeedZ),
                Real("MoveFasterSpeedZ", a.MoveFasterSpeedZ),
                Real("MoveSlowerSpeedZ", a.MoveSlowerSpeedZ),
                Real("PulseUnitU", a.PulseUnitU, kPulseUnitDigits),
                Int("RangeU", a.RangeU),
                Byte("HomeDirU", a.HomeDirU),
                FlagText("IfResetHomeU", a.IfResetHomeU),
                Real("StartSpeedU", a.StartSpeedU),
                Real("SpaceSpeedU", a.SpaceSpeedU),
                Real("AccU", a.AccU),
                Real("HomeSpeedU", a.HomeSpeedU),
                Real("MoveFasterSpeedU", a.MoveFasterSpeedU),
                Real("MoveSlowerSpeedU", a.MoveSlowerSpeedU),
            },
            std::nullopt};
}

// Lookup compares the whole key, so "Curve Disperse" must keep its space although the field name
// has none. CLSCount belongs among the fixed keys, which are written before the rows: a reader
// that met the rows first would test them against an older count.
SectionKeys LaserVectorCut(CutConfig& c)
{
    // The count is passed as a pointer so that the reader sees a value it has just loaded from the
    // same section. The function indexes the array without a check and must be given a row from 0
    // to kCircleSpeedRowCount - 1. Its capture refers to the record itself and stays usable after
    // this builder returns.
    RowKeys rows{&c.CLSCount, static_cast<int>(kCircleSpeedRowCount), [&c](int i) {
                     const std::string n = FormatInt(i);
                     CircleSpeedRow& row = c.CircleSpeedRows[static_cast<std::size_t>(i)];
                     // Row 2, for example, yields StartR2, EndR2 and Speed2. The table is built
                     // afresh on each call, but its entries point at the stored row.
                     return KeyTable{Real("StartR" + n, row.StartR), Real("EndR" + n, row.EndR),
                                     Real("Speed" + n, row.Speed)};
                 }};
    return {"LaserVectorCut",
            {
                Int("LaserFreq", c.LaserFreq),
                Real("Curve Disperse", c.CurveDisperse),
                Real("CloseBlowTime", c.CloseBlowTime),
                Real("CornerAcc", c.CornerAcc),
                Real("GapX", c.GapX),
                Real("GapY", c.GapY),
                FlagText("IfOptimizePath", c.IfOptimizePath),
                FlagText("IfInnerToOuter", c.IfInnerToOuter),
                FlagText("IfGapOptimize", c.IfGapOptimize),
                FlagText("IfDownToUp", c.IfDownToUp),
                Real("LineHeight", c.LineHeight),
                FlagText("IfAutoStart", c.IfAutoStart),
                Int("CLSCount", c.CLSCount),
            },
            std::move(rows)};
}

// Serves two sections whose keys are spelled alike. They do not collide, because each section is
// read and written under its own name with a table bound to its own record.
SectionKeys Engrave(std::string name, EngraveConfig& e)
{
    RowKeys rows{&e.EPICount, static_cast<int>(kEngraveSpeedRowCount), [&e](int i) {
                     const std::string n = FormatInt(i);
                     EngraveSpeedRow& row = e.SpeedRows[static_cast<std::size_t>(i)];
                     // Each row has ten keys that end in its index, so 10 rows add 100 keys, from
                     // MinSpeed0 to YOffset9. The index must stay the last part of the name, since
                     // the reader takes it from the trailing digits.
                     return KeyTable{
                         Real("MinSpeed" + n, row.MinSpeed),       Real("MaxSpeed" + n, row.MaxSpeed),
                         Real("AccLen" + n, row.AccLen),           Real("ReverseLen" + n, row.ReverseLen),
                         Real("XStartSpeed" + n, row.XStartSpeed), Real("XAcc" + n, row.XAcc),
                         Real("YSpeed" + n, row.YSpeed),           Real("YAcc" + n, row.YAcc),
                         Real("XOffset" + n, row.XOffset),         Real("YOffset" + n, row.YOffset),
                     };
                 }};
    return {std::move(name),
            {
                Int("LaserFreq", e.LaserFreq),
                Byte("EngraveDir", e.EngraveDir),
                Int("EPICount", e.EPICount),
            },
            std::move(rows)};
}

// Lengths and angles are written with 6 decimals, so 12.3456789 is saved as 12.345679. The type
// and direction choices are single bytes.
SectionKeys AddInOutLead(AddInOutLeadConfig& l)
{
    return {"AddInOutLead",
            {
                Byte("InType", l.InType),
                Real("InLineLength", l.InLineLength, kLeadDigits),
                Real("InAngle", l.InAngle, kLeadDigits),
                Byte("OutType", l.OutType),
                Real("OutLineLength", l.OutLineLength, kLeadDigits),
                Real("OutAngle", l.OutAngle, kLeadDigits),
                Byte("StartDirType", l.StartDirType),
                Byte("CloseType", l.CloseType),
                Real("CloseLength", l.CloseLength, kLeadDigits),
                Byte("Valid", l.Valid),
            },
            std::nullopt};
}

} // namespace

// The record is not const because the entries point into it for reading. Growing or moving the
// vector does no harm to them, as they refer to the record and not to one another.
std::vector<SectionKeys> SysConfigSections(SysConfig& c)
{
    std::vector<SectionKeys> sections;
    sections.push_back(BaseInfo(c));
    sections.push_back(MotionCard(c));
    sections.push_back(WorkBench(c.WorkBench));
    sections.push_back(AdvanceAxis(c.AdvanceAxis));
    sections.push_back(LaserVectorCut(c.LaserVectorCut));
    sections.push_back(Engrave("LaserEngrave", c.LaserEngrave));
    sections.push_back(Engrave("LaserGradeEngrave", c.LaserGradeEngrave));
    // LaserFreq also occurs in the cut section and both engrave sections, each time bound to a
    // different field. That works because a key is looked up only in the table of its own section.
    sections.push_back({"LaserHole", {Int("LaserFreq", c.LaserHole.LaserFreq)}, std::nullopt});
    sections.push_back(AddInOutLead(c.AddInOutLead));
    return sections;
}

// The head position lives outside SoftConfig, so it is passed separately and must outlive the
// table as well. The spelling "PluseUnit" is part of the file format: with a changed key, values
// in existing files would no longer be found. The 4 decimals of EngraveStepLen are just enough for
// its lower limit of 0.0001.
SectionKeys SoftInfoSection(SoftConfig& s, std::int32_t& laserHeadPos)
{
    return {"SoftInfo",
            {
                Real("PluseUnitCalDistance1", s.PluseUnitCalDistance1),
                Int("PluseUnitCalCount1", s.PluseUnitCalCount1),
                Real("PluseUnitCalDistance2", s.PluseUnitCalDistance2),
                Int("PluseUnitCalCount2", s.PluseUnitCalCount2),
                Real("PluseUnitCalDistance3", s.PluseUnitCalDistance3),
                Int("PluseUnitCalCount3", s.PluseUnitCalCount3),
                Real("PluseUnitCalDistance4", s.PluseUnitCalDistance4),
                Int("PluseUnitCalCount4", s.PluseUnitCalCount4),
                Int("PluseUnitCalCountRotate", s.PluseUnitCalCountRotate),
                Int("PluseUnitIfRotate", s.PluseUnitIfRotate),
                Real("PluseUnitYDiameter", s.PluseUnitYDiameter),
                FlagText("IfPreview", s.IfPreview),
                FlagText("IfShowArrayBound", s.IfShowArrayBound),
                FlagText("IfCloseCheck", s.IfCloseCheck),
                FlagText("IfOverlapCheck", s.IfOverlapCheck),
                Real("OverlapErrLen", s.OverlapErrLen),
                Int("BmpNetSize", s.BmpNetSize),
                Real("EngraveStepLen", s.EngraveStepLen),
                Int("SmoothLevel", s.SmoothLevel),
                FlagText("IfUniteDxfData", s.IfUniteDxfData),
                FlagText("IfSmoothDstData", s.IfSmoothDstData),
                FlagText("IfAutoCloseDstData", s.IfAutoCloseDstData),
                Real("PltUnit", s.PltUnit),
                Int("SimulateSpeedLevel", s.SimulateSpeedLevel),
                FlagText("IfSlowerMove", s.IfSlowerMove),
                FlagText("IfStepMove", s.IfStepMove),
                FlagText("IfImmediateOut", s.IfImmediateOut),
                Real("StepMoveLen", s.StepMoveLen),
                Real("TestPower", s.TestPower),
                Int("WorkCount", s.WorkCount),
                Int("WorkDelay", s.WorkDelay),
                Real("FeedLen", s.FeedLen),
                Real("FeedSpeed", s.FeedSpeed),
                Int("FeedDelay", s.FeedDelay),
                Real("ClipSpeed", s.ClipSpeed),
                Real("ClipPower1", s.ClipPower1),
                Real("ClipPower2", s.ClipPower2),
                Real("ClipBlank", s.ClipBlank),
                Int("LaserHeadPos", laserHeadPos),
            },
            std::nullopt};
}

} // namespace qm::config
