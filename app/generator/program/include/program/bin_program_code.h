// Opcodes and record forms of the controller's work program.
#pragma once

#include <cstdint>

// The code of a work-program record. No builder writes any other value.
enum BinProgramCode : std::int16_t {
    CODE_VERSION = 1,
    CODE_DELAY = 2,
    CODE_SPEED = 5,
    CODE_CUT_POWER = 6,
    CODE_ENGRAVE_POWER = 7,
    CODE_HOLE_POWER = 8,
    CODE_CUT_MODE = 9,
    CODE_ENGRAVE_MODE = 10,
    CODE_GRADE_ENGRAVE_MODE = 11,
    CODE_HOLE_MODE = 12,
    CODE_HOLE = 13,
    CODE_ABS_MOVE = 14,
    CODE_REL_MOVE = 15,
    CODE_ENGRAVE_PARAMS = 19,
    CODE_CUT_DELAYS = 20,
    CODE_X_GRAVE = 21,
    CODE_Y_GRAVE = 22,
    CODE_GRADE_ENGRAVE_PARAMS = 23,
    CODE_X_GRADE = 24,
    CODE_Y_GRADE = 25,
    CODE_WORK_BEGIN = 28,
    CODE_WORK_END = 29,
    CODE_WORK_OPTION = 30,
    CODE_FEED_OPTION = 31,
    CODE_ABS_BOUND = 32,
    CODE_REL_BOUND = 33,
    CODE_ARRAY_PARAM = 34,
    CODE_LASER_ON = 35,
    CODE_LASER_OFF = 36,
    CODE_BLOW_ON = 37,
    CODE_BLOW_OFF = 38,
    CODE_EDGE_PARA = 40,
    CODE_MULTI_LASER_DIS = 41,
    CODE_MULTI_LASER_SEL = 42,
    CODE_MULTI_LASER_ON = 43,
    CODE_MULTI_LASER_OFF = 44,
    CODE_MULTI_LASER_DIS_EDGE = 45,
};

// The values of a record's Sub field.
enum RecordForm : std::int16_t {
    FORM_PLAIN = 0,
    FORM_PACKED_PAIRS = 1, // Sub holds the number of pairs in use, 1 to 4
    FORM_MOVE = 3,
    FORM_BAND_MOVE = 4,
};

// Lengths in records are in 1/10000 mm.
constexpr std::int32_t PROGRAM_UNITS_PER_MM = 10000;
