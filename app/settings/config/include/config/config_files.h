// The configuration files beside the program: syscfg.ini (SysConfig),
// softcfg.ini (SoftConfig and the head anchor) and Layers.cfg (the layer
// table as 200 raw records).
//
// Loading leaves every field whose key or file is missing at its value, reads
// numbers independently of the process locale and passes the result through
// the sanitising step of config_sanitise.h. Saving writes each file in one
// atomic replacement and returns false, leaving the old file as it was, when
// that fails.
#pragma once

#include "settings/project_params.h"
#include "settings/soft_config.h"
#include "settings/sys_config.h"

#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* kSysConfigFileName = "syscfg.ini";
constexpr const char* kSoftConfigFileName = "softcfg.ini";
constexpr const char* kLayerFileName = "Layers.cfg";
constexpr std::size_t kLayerFileSize = 121600; // 200 records of 608 bytes

// The folder of the running program file with a trailing '/'; empty when it
// cannot be found.
std::string ProgramFolder();

// The folder the three configuration files are read from and written to,
// with a trailing '/'. It is the program folder (given with its trailing
// '/') when a file can be created and removed there. Otherwise it is the
// user's configuration folder (see platform/config_home.h), made with mode
// 0700, into which each of the three files that is missing there is copied
// from the program folder when that holds one; files the program folder
// lacks keep their built-in defaults until the first save writes them. The
// program folder again when no user folder can be made.
std::string ConfigFolder(const std::string& programFolder);

// On the global records.
void LoadSystemConfig(const std::string& path);
bool SaveSystemConfig(const std::string& path);
void LoadSoftConfig(const std::string& path);
bool SaveSoftConfig(const std::string& path);
void LoadLayerFile(const std::string& path);
bool SaveLayerFile(const std::string& path);

// The same on records passed in.
void ReadSysConfigFile(const std::string& path, SysConfig& config);
bool WriteSysConfigFile(const std::string& path, const SysConfig& config);
void ReadSoftConfigFile(const std::string& path, SoftConfig& config, std::int32_t& laserHeadPos);
bool WriteSoftConfigFile(const std::string& path, const SoftConfig& config, std::int32_t laserHeadPos);
