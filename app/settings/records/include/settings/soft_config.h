// The software settings behind section SoftInfo of softcfg.ini. Stored only as
// INI keys, so the in-memory layout is free. A default-constructed record
// holds the defaults.
#pragma once

#include <cstdint>

struct SoftConfig {
    // Pulse-unit calibration: distance in mm travelled for a count of pulses, per axis.
    double PluseUnitCalDistance1 = 20.4;
    double PluseUnitCalDistance2 = 20.4;
    double PluseUnitCalDistance3 = 20.4;
    double PluseUnitCalDistance4 = 20.4;
    std::int32_t PluseUnitCalCount1 = 6400;
    std::int32_t PluseUnitCalCount2 = 6400;
    std::int32_t PluseUnitCalCount3 = 6400;
    std::int32_t PluseUnitCalCount4 = 6400;
    std::int32_t PluseUnitIfRotate = 0; // Y is a rotary axis
    double PluseUnitYDiameter = 20.0;
    std::int32_t PluseUnitCalCountRotate = 6400; // pulses per turn

    std::int32_t IfPreview = 1;
    std::int32_t IfShowArrayBound = 0;
    float UniteTolerance = 0.01f; // stored in no file
    std::int32_t IfCloseCheck = 0;
    std::int32_t IfOverlapCheck = 1;
    float OverlapErrLen = 0.01f;
    std::int32_t BmpNetSize = 3;
    float EngraveStepLen = 0.05f;
    std::int32_t SmoothLevel = 3;
    std::int32_t IfUniteDxfData = 1;
    std::int32_t IfSmoothDstData = 1;
    std::int32_t IfAutoCloseDstData = 0;
    float PltUnit = 1016.0f; // plotter units per inch
    std::int32_t SimulateSpeedLevel = 50;

    std::int32_t IfSlowerMove = 0;
    std::int32_t IfStepMove = 0;
    std::int32_t IfImmediateOut = 0;
    float StepMoveLen = 50.0f;
    float TestPower = 40.0f;
    std::int32_t WorkCount = 1;
    std::int32_t WorkDelay = 0; // seconds
    float FeedLen = 0.0f;
    float FeedSpeed = 20.0f;
    std::int32_t FeedDelay = 0; // seconds
    float ClipSpeed = 20.0f;
    float ClipPower1 = 50.0f;
    float ClipPower2 = 50.0f;
    float ClipBlank = 2.0f; // mm
};
