/*
 * Moves settings between INI files and their records through key tables that bind each key to a
 * field. Reading walks the keys found in the file and looks each one up in the table, so unknown
 * keys are skipped, and sanitising comes last. Writing walks the table instead, puts every key
 * into one CIniFile and flushes it once at the end. The load and save functions for the system and
 * soft settings run these same paths on the global records.
 */
#include "config/config_files.h"

#include "config/config_sanitise.h"
#include "config_keys.h"
#include "inifile/ini_file.h"
#include "settings/settings_globals.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using qm::config::KeyBinding;
using qm::config::SectionKeys;

constexpr const char* kMissingValue = "NULL";

std::vector<std::pair<std::string, std::string>> ReadPairs(CIniFile& ini, const std::string& section)
{
    std::vector<std::string> names;
    ini.GetKeyNames(section.c_str(), &names);
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(names.size());
    for (std::string& name : names) {
        // The value has to be fetched before the next line moves the name away, or the lookup
        // would use an emptied string.
        std::string value = ini.GetString(section.c_str(), name.c_str(), kMissingValue);
        pairs.emplace_back(std::move(name), std::move(value));
    }
    return pairs;
}

int RowsInForce(const qm::config::RowKeys& rows)
{
    return std::clamp(*rows.count, 0, rows.maxRows);
}

// A numbered row key whose index is below the count in force when it is
// reached. Row key names end in their decimal index and in no other digit.
const KeyBinding* FindRowKey(const qm::config::RowKeys& rows, const std::string& name,
                             qm::config::KeyTable& scratch)
{
    // Steps back over the trailing digits, so that digits becomes the index of the first of them:
    // 6 for "StartR12", with a length of 2.
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    const std::size_t length = name.size() - digits;
    // Three digits at most keep std::stoi within range. A leading zero is refused unless it is the
    // whole number, so "StartR0" passes and "StartR05" does not.
    if (length == 0 || length > 3 || (length > 1 && name[digits] == '0'))
        return nullptr;
    const int row = std::stoi(name.substr(digits));
    if (row >= RowsInForce(rows))
        return nullptr;
    // The returned pointer points into scratch, so it holds only until the next call refills that
    // table.
    scratch = rows.keysOfRow(row);
    return qm::config::FindKey(scratch, name);
}

void ReadSection(CIniFile& ini, const SectionKeys& section)
{
    qm::config::KeyTable scratch;
    for (const auto& [name, value] : ReadPairs(ini, section.name)) {
        if (const KeyBinding* binding = qm::config::FindKey(section.keys, name)) {
            qm::config::ApplyValue(*binding, value);
            // When the key just applied is the row count itself, it is clamped at once, since the
            // rows that follow are tested against it. A row that comes before its count in the
            // file is judged by the count the record already had.
            if (section.rows && std::get_if<std::int32_t*>(&binding->field) &&
                *std::get_if<std::int32_t*>(&binding->field) == section.rows->count)
                *section.rows->count = RowsInForce(*section.rows);
        } else if (section.rows) {
            if (const KeyBinding* row = FindRowKey(*section.rows, name, scratch))
                qm::config::ApplyValue(*row, value);
        }
    }
}

bool WriteKeys(CIniFile& ini, const std::string& section, const qm::config::KeyTable& keys)
{
    bool ok = true;
    // The write stands left of && so that a failed key does not stop the later ones from being
    // written.
    for (const KeyBinding& binding : keys)
        ok = ini.WriteString(section.c_str(), binding.key.c_str(), qm::config::FormatValue(binding).c_str()) != 0 && ok;
    return ok;
}

bool WriteSection(CIniFile& ini, const SectionKeys& section)
{
    bool ok = WriteKeys(ini, section.name, section.keys);
    if (section.rows) {
        const int count = RowsInForce(*section.rows);
        for (int i = 0; i < count; ++i)
            ok = WriteKeys(ini, section.name, section.rows->keysOfRow(i)) && ok;
    }
    return ok;
}

bool WriteSections(const std::string& path, const std::vector<SectionKeys>& sections)
{
    CIniFile ini;
    ini.SetPathName(path.c_str());
    bool ok = true;
    for (const SectionKeys& section : sections)
        ok = WriteSection(ini, section) && ok;
    return ini.Flush() && ok;
}

} // namespace

void ReadSysConfigFile(const std::string& path, SysConfig& config)
{
    CIniFile ini;
    ini.SetPathName(path.c_str());
    for (const SectionKeys& section : qm::config::SysConfigSections(config))
        ReadSection(ini, section);
    SanitiseSysConfig(config);
}

bool WriteSysConfigFile(const std::string& path, const SysConfig& config)
{
    // The key tables hold pointers to writable fields because reading uses them too, so a const
    // record is written through a copy.
    SysConfig copy = config;
    return WriteSections(path, qm::config::SysConfigSections(copy));
}

void ReadSoftConfigFile(const std::string& path, SoftConfig& config, std::int32_t& laserHeadPos)
{
    CIniFile ini;
    ini.SetPathName(path.c_str());
    ReadSection(ini, qm::config::SoftInfoSection(config, laserHeadPos));
    SanitiseSoftConfig(config);
    // SanitiseProjectParams works on a whole record, so a temporary one carries the head position
    // through it. Its other fields are dropped, and a stored 12 comes back as HEAD_LEFT_UP.
    ProjectParams anchor;
    anchor.LaserHeadPos = laserHeadPos;
    SanitiseProjectParams(anchor);
    laserHeadPos = anchor.LaserHeadPos;
}

bool WriteSoftConfigFile(const std::string& path, const SoftConfig& config, std::int32_t laserHeadPos)
{
    SoftConfig copy = config;
    std::vector<SectionKeys> sections;
    sections.push_back(qm::config::SoftInfoSection(copy, laserHeadPos));
    return WriteSections(path, sections);
}

void LoadSystemConfig(const std::string& path) { ReadSysConfigFile(path, g_SysConfig); }
bool SaveSystemConfig(const std::string& path) { return WriteSysConfigFile(path, g_SysConfig); }

void LoadSoftConfig(const std::string& path)
{
    ReadSoftConfigFile(path, g_SoftConfig, g_ProjectParams.LaserHeadPos);
}

bool SaveSoftConfig(const std::string& path)
{
    return WriteSoftConfigFile(path, g_SoftConfig, g_ProjectParams.LaserHeadPos);
}
