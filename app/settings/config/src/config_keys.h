// The key tables of syscfg.ini and softcfg.ini, bound to the records they
// fill, sections and keys in the order of writing.
#pragma once

#include "key_binding.h"

#include "settings/soft_config.h"
#include "settings/sys_config.h"

#include <cstdint>
#include <vector>

namespace qm::config {

std::vector<SectionKeys> SysConfigSections(SysConfig& config);
SectionKeys SoftInfoSection(SoftConfig& config, std::int32_t& laserHeadPos);

} // namespace qm::config
