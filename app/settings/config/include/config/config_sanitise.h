// Brings values read from files within the limits the settings dialogs apply,
// so that no later loop runs on a step, interval or tolerance of zero, and a
// value that is not a finite number gets the field's default.
#pragma once

#include "settings/layer_param.h"
#include "settings/project_params.h"
#include "settings/soft_config.h"
#include "settings/sys_config.h"

void SanitiseSysConfig(SysConfig& config);
void SanitiseSoftConfig(SoftConfig& config);
// The head anchor within 0..8 (else 0) and array counts of at least 1.
void SanitiseProjectParams(ProjectParams& params);
void SanitiseLayerParam(LayerParam& layer);
