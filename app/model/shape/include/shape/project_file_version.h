// The trailer of the project file being read: the record of a shape is
// shorter in files of the old version.
#pragma once

#include <cstdint>

constexpr std::int32_t PROJECT_FILE_MAGIC = 20130428;
constexpr std::int32_t PROJECT_FILE_MAGIC_OLD = 20110922;

extern std::int32_t g_ProjectFileVersion;
