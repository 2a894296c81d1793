// Enumerations of the settings records. The record fields that hold them are
// plain ints or bytes, so values read from files stay as stored until a
// loader checks them.
#pragma once

#include <cstdint>

// LayerParam::WorkMode. Engrave layers are those with mode 1 or 2.
enum LayerWorkMode : std::int32_t {
    WORK_MODE_CUT = 0,
    WORK_MODE_ENGRAVE = 1,
    WORK_MODE_GRADE_ENGRAVE = 2,
    WORK_MODE_HOLE = 3,
};

// LayerCutParam::BlowMode.
enum BlowMode : std::uint8_t {
    NOT_BLOW = 0,
    BLOW_LIGHT = 1,
    ALWAYS_BLOW = 2,
};

// ProjectParams::LaserHeadPos: the point of the drawing's bounding box at
// which the head stands, clockwise from the top-left corner, centre last.
enum HeadAnchor : std::int32_t {
    HEAD_LEFT_UP = 0,
    HEAD_UP = 1,
    HEAD_RIGHT_UP = 2,
    HEAD_RIGHT_MIDDLE = 3,
    HEAD_RIGHT_DOWN = 4,
    HEAD_DOWN = 5,
    HEAD_LEFT_DOWN = 6,
    HEAD_LEFT_MIDDLE = 7,
    HEAD_CENTER = 8,
};

// SysConfig::Language: chooses the language file loaded at start-up.
enum Language : std::int32_t {
    LANGUAGE_CHINESE = 1,
    LANGUAGE_ENGLISH = 2,
    LANGUAGE_OTHER = 3,
};
