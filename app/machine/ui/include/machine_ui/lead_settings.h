// The lead-in and lead-out settings handed to the selection.
#pragma once

#include "settings/sys_config.h"

#include <functional>

namespace machine {

// The settings into g_SysConfig, one undo step of kind 2 over the
// selection, the settings into every selected shape, then redraw (when set).
void ApplyLeadSettings(const AddInOutLeadConfig& lead, const std::function<void()>& redraw);

} // namespace machine
