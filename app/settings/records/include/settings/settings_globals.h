// The process-wide settings. All of them hold their defaults from program
// start (constant initialisation, so no start-up order applies); the
// configuration files and project files overwrite them later.
#pragma once

#include "settings/layer_param.h"
#include "settings/project_params.h"
#include "settings/soft_config.h"
#include "settings/sys_config.h"

#include <array>
#include <cstddef>

constexpr std::size_t kLayerCount = 200;

extern SysConfig g_SysConfig;
extern SoftConfig g_SoftConfig;
extern ProjectParams g_ProjectParams;
extern UserOriginBlock& g_UserOrigin;  // g_ProjectParams.UserOrigin
extern ArrayParamBlock& g_ArrayParam;  // g_ProjectParams.ArrayParam
extern std::array<LayerParam, kLayerCount> g_LayerTable;

// Puts every global above back to its defaults (test fixtures).
void ResetAllSettingsToDefaults();
