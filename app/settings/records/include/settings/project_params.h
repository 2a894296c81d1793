// The placement block of a project: head anchor, user origin and array
// output. It is stored raw in project files by the codec in
// project_params_codec.h; the comments give each field's stored offset.
// The user origin and the array parameters are named parts of the block,
// reached through g_UserOrigin and g_ArrayParam (settings_globals.h).
#pragma once

#include "settings/settings_enums.h"

#include <cstdint>

struct UserOriginBlock {
    std::int32_t UserOriginSet = 0; // 4, the user origin is in force
    double UserOriginX = 0.0;       // 8
    double UserOriginY = 0.0;       // 16
};

struct ArrayParamBlock {
    double ArrayOffsetX = 0.0;  // 24, gap between copies
    double ArrayOffsetY = 0.0;  // 32
    std::int32_t ArrayNumX = 1; // 40, number of copies
    std::int32_t ArrayNumY = 1; // 44
};

struct ProjectParams {
    std::int32_t LaserHeadPos = HEAD_LEFT_UP; // 0, HeadAnchor
    UserOriginBlock UserOrigin;
    ArrayParamBlock ArrayParam;
};
