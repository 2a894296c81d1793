// The record of one layer, that is of one colour of the drawing. It is stored
// raw (Layers.cfg, project files) by the codec in layer_param_codec.h; the
// comments give each field's offset in the stored form. Reserved bytes are
// named arrays so that copies carry them; new records have them zero.
// A default-constructed record is the default layer.
#pragma once

#include "platform/win_types.h"
#include "settings/settings_enums.h"

#include <array>
#include <cstdint>

// Parameters of work mode cut; 168 bytes at record offset 24.
struct LayerCutParam {
    double CutSpeed = 40.0;                      // 0
    double CutPower1 = 40.0;                     // 8
    double CornerPower1 = 40.0;                  // 16
    double CutPower2 = 40.0;                     // 24
    double CornerPower2 = 40.0;                  // 32
    double CutOverlap = 0.0;                     // 40, mm
    std::uint8_t BlowMode = NOT_BLOW;            // 48
    std::array<std::uint8_t, 7> reserved49{};    // 49
    double DelayBeforeOpen = 0.0;                // 56
    double DelayAfterOpen = 0.0;                 // 64
    double DelayBeforeClose = 0.0;               // 72
    double DelayAfterClose = 0.0;                // 80
    std::array<std::uint8_t, 80> reserved88{};   // 88
};

// Parameters of work mode engrave; 112 bytes at record offset 192.
struct LayerEngraveParam {
    double EngraveSpeed = 400.0;                 // 0
    double EngravePower1 = 50.0;                 // 8
    double EngravePower2 = 50.0;                 // 16
    double EngraveStepLen = 0.1;                 // 24, mm between scan lines
    std::array<std::uint8_t, 8> reserved32{};    // 32
    std::int32_t DoubleDir = 1;                  // 40
    std::int32_t Blow = 1;                       // 44
    std::int32_t CircAdd = 0;                    // 48
    std::int32_t OppoEngrave = 0;                // 52
    double CirRadius = 2.5;                      // 56
    double CircularDistance = 2.5;               // 64
    std::array<std::uint8_t, 40> reserved72{};   // 72
};

// Parameters of work mode grade engrave; 136 bytes at record offset 304.
struct LayerGradeParam {
    double GradeSpeed = 250.0;                   // 0
    double GradePower1 = 80.0;                   // 8
    double GradePower2 = 80.0;                   // 16
    double GradeMinPower1 = 30.0;                // 24
    double GradeMinPower2 = 30.0;                // 32
    double GradeLength = 0.8;                    // 40, width of the grade zone in mm
    double GradeStepLength = 0.1;                // 48
    std::array<std::uint8_t, 8> reserved56{};    // 56
    std::int32_t DoubleDir = 1;                  // 64
    std::int32_t Blow = 1;                       // 68
    std::array<std::uint8_t, 64> reserved72{};   // 72
};

// Parameters of work mode hole; 104 bytes at record offset 440.
struct LayerHoleParam {
    double HolePower1 = 50.0;                    // 0
    double HolePower2 = 50.0;                    // 8
    double Interval = 2.5;                       // 16, mm between hole points
    double LaserTime = 0.8;                      // 24
    std::int32_t HoleCenter = 0;                 // 32
    std::int32_t Blow = 1;                       // 36
    std::array<std::uint8_t, 64> reserved40{};   // 40
};

struct LayerParam {
    std::int32_t InUse = 0;                      // 0
    qm::COLORREF Color = 0xFFFFFF;               // 4, the layer's key in the table
    std::int32_t OrderKey = 0;                   // 8
    std::int32_t Output = 1;                     // 12, 0: left out of the work program
    std::int32_t WorkMode = WORK_MODE_CUT;       // 16, LayerWorkMode
    std::array<std::uint8_t, 4> reserved20{};    // 20
    LayerCutParam CutParam;                      // 24
    LayerEngraveParam EngraveParam;              // 192
    LayerGradeParam GradeParam;                  // 304
    LayerHoleParam HoleParam;                    // 440
    std::int32_t Times = 1;                      // 544, number of passes
    std::array<std::uint8_t, 4> reserved548{};   // 548
    std::array<std::uint8_t, 56> reserved552{};  // 552
};
