// The machine configuration record behind syscfg.ini. It is stored only as
// INI keys, so its in-memory layout is free; the field order is the file's.
// A default-constructed record holds the defaults.
#pragma once

#include "settings/settings_enums.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr std::size_t kMachineNameSize = 12; // 11 bytes and the terminating zero
constexpr std::size_t kCircleSpeedRowCount = 15;
constexpr std::size_t kEngraveSpeedRowCount = 10;

// The X and Y axes.
struct WorkBenchConfig {
    double PulseUnitX = 0.0031875; // mm per pulse
    std::int32_t RangeX = 900;     // travel in mm, the table width
    std::uint8_t HomeDirX = 0;
    double PulseUnitY = 0.0031875;
    std::int32_t RangeY = 600; // the table height
    std::uint8_t HomeDirY = 0;
    std::int32_t IfResetHome = 1;
    double StartSpeed = 10.0;
    double SpaceSpeed = 150.0; // moves with the laser off
    double WorkAcc = 700.0;
    double SpaceAcc = 1200.0;
    double HomeSpeed = 30.0;
    double ConstantSpeed = 10.0;
    double MoveFasterSpeed = 300.0; // jog speeds
    double MoveSlowerSpeed = 30.0;
    double HeaderDistance = 0.0;    // space between the heads of a double-head machine
    double ScanShortenLength = 0.0; // set by no file or dialog
    std::int32_t MultiLaserEn = 0;  // 1: two lasers
};

// The Z axis, then the U axis.
struct AdvanceAxisConfig {
    double PulseUnitZ = 0.0031875;
    std::int32_t RangeZ = 100;
    std::uint8_t HomeDirZ = 0;
    std::int32_t IfResetHomeZ = 1;
    double StartSpeedZ = 10.0;
    double SpaceSpeedZ = 50.0;
    double AccZ = 500.0;
    double HomeSpeedZ = 20.0;
    double MoveFasterSpeedZ = 100.0;
    double MoveSlowerSpeedZ = 20.0;

    double PulseUnitU = 0.0031875;
    std::int32_t RangeU = 100;
    std::uint8_t HomeDirU = 0;
    std::int32_t IfResetHomeU = 0;
    double StartSpeedU = 10.0;
    double SpaceSpeedU = 200.0;
    double AccU = 700.0;
    double HomeSpeedU = 30.0;
    double MoveFasterSpeedU = 200.0;
    double MoveSlowerSpeedU = 30.0;
};

// Speed for circles and arcs whose radius lies in [StartR, EndR].
struct CircleSpeedRow {
    double StartR = 0.0;
    double EndR = 0.5;
    double Speed = 10.0;
};

struct CutConfig {
    std::int32_t LaserFreq = 20000; // PWM frequency
    double CurveDisperse = 0.1;     // flattening tolerance of curves
    double CloseBlowTime = 0.0;
    double CornerAcc = 200.0;
    double GapX = 0.0;
    double GapY = 0.0;
    std::int32_t IfOptimizePath = 1;
    std::int32_t IfInnerToOuter = 1;
    std::int32_t IfGapOptimize = 0;
    std::int32_t IfDownToUp = 0;
    double LineHeight = 100.0;
    std::int32_t IfAutoStart = 1;
    std::int32_t CLSCount = 0; // rows of CircleSpeedRows in use
    std::array<CircleSpeedRow, kCircleSpeedRowCount> CircleSpeedRows{};
};

// One engraving speed range; a new row in the engrave options starts from these.
struct EngraveSpeedRow {
    double MinSpeed = 0.0;
    double MaxSpeed = 0.0;
    double AccLen = 20.0;
    double ReverseLen = 0.0; // back-lash compensation at this speed
    double XStartSpeed = 20.0;
    double XAcc = 6000.0;
    double YSpeed = 30.0;
    double YAcc = 1000.0;
    double XOffset = 0.0;
    double YOffset = 0.0;
};

// Used for both engrave and grade engrave.
struct EngraveConfig {
    std::int32_t LaserFreq = 20000;
    std::uint8_t EngraveDir = 0; // row order of the scan lines
    std::int32_t EPICount = 0;   // rows of SpeedRows in use
    std::array<EngraveSpeedRow, kEngraveSpeedRowCount> SpeedRows{};
};

struct HoleConfig {
    std::int32_t LaserFreq = 20000;
};

// Lead-in and lead-out defaults; shapes carry their own copy.
struct AddInOutLeadConfig {
    std::uint8_t InType = 0; // 0 line, 1 arc
    double InLineLength = 10.0;
    double InAngle = 0.0;
    std::uint8_t OutType = 0;
    double OutLineLength = 10.0;
    double OutAngle = 0.0;
    std::uint8_t StartDirType = 0; // 0 left, 1 right
    std::uint8_t CloseType = 0;    // 0 overlap, 1 leave a space
    double CloseLength = 0.0;
    std::uint8_t Valid = 0;
};

struct SysConfig {
    std::int32_t Language = LANGUAGE_CHINESE;
    std::uint8_t IFWITHFEED = 0; // the machine feeds the material
    std::int32_t HomeWorkTimes = 0;
    std::uint8_t IFFEEDPAUSE = 0;
    char MachineName[kMachineNameSize] = "laser"; // zero-terminated; set it with SetMachineName
    std::int32_t CardType = 240;                  // controller model number
    std::uint8_t IOLevel = 0;
    std::uint8_t LimitLevel = 0;
    std::uint8_t LaserMode = 1;
    float LaserMaxPower = 100.0f; // percent
    WorkBenchConfig WorkBench;
    AdvanceAxisConfig AdvanceAxis;
    CutConfig LaserVectorCut;
    EngraveConfig LaserEngrave;
    EngraveConfig LaserGradeEngrave;
    HoleConfig LaserHole;
    AddInOutLeadConfig AddInOutLead;
};

// Stores name up to its first zero byte, cut to at most 11 bytes without
// splitting a UTF-8 character, and zero-fills the rest of the field.
void SetMachineName(SysConfig& config, std::string_view name);
