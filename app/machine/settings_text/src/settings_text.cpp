/*
 * Turns a SysConfig into "key=value" lines and fills one back from the controller, both driven by
 * the table from SettingFields(). Writing formats each field by its format and expands the arc
 * block into numbered row pairs; the lines are then joined as they are or with the longer line end
 * of a settings file. Reading queries the controller key by key into a scratch copy, which
 * replaces the caller's record once every query has succeeded. Writing sorts the arc rows of the
 * record it is given, so its config is not const.
 */
#include "machine/settings_text.h"

#include "machine/controller_connection.h"
#include "machine/settings_fields.h"
#include "profile/number_text.h"
#include "settings/settings_globals.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using machine::SettingField;
using machine::SettingFormat;

// ValueText handles Text and Int before it asks for digits, so the default serves the remaining
// fixed formats.
int Digits(SettingFormat format)
{
    switch (format) {
    case SettingFormat::Fixed2:
        return 2;
    case SettingFormat::Fixed10:
        return 10;
    default:
        return 4;
    }
}

// Callers index the row array up to this count, so a negative CLSCount counts as 0 and an
// oversized one stops at kCircleSpeedRowCount.
int UsedArcRows(const SysConfig& config)
{
    return std::clamp<int>(config.LaserVectorCut.CLSCount, 0, static_cast<int>(kCircleSpeedRowCount));
}

// The stored name without the bytes that would end or split a line.
std::string SafeMachineName(const SysConfig& config)
{
    // strnlen bounds the read, because a name that fills the array may have no terminating zero.
    std::string name(config.MachineName, strnlen(config.MachineName, kMachineNameSize));
    std::erase_if(name, [](char c) { return c == '\r' || c == '\n' || c == '='; });
    return name;
}

std::string Line(const std::string& key, const std::string& value) { return key + "=" + value + "\r\n"; }

std::string ValueText(const SettingField& field, const SysConfig& config)
{
    if (field.format == SettingFormat::Text)
        return SafeMachineName(config);
    if (field.format == SettingFormat::Int)
        return qm::FormatInt(machine::SettingIntValue(field, config));
    return qm::FormatFixed(field.get(config), Digits(field.format));
}

// A neighbour swap only when the first row's EndR is greater: equal rows
// keep their order.
void SortArcRows(SysConfig& config)
{
    auto& rows = config.LaserVectorCut.CircleSpeedRows;
    const int count = UsedArcRows(config);
    // Each pass carries the greatest remaining EndR to the end, so the next one can stop a row
    // earlier: 5, 1, 3 becomes 1, 3, 5 in the first pass.
    for (int pass = 0; pass + 1 < count; ++pass)
        for (int i = 0; i + 1 < count - pass; ++i)
            if (rows[i].EndR > rows[i + 1].EndR)
                std::swap(rows[i], rows[i + 1]);
}

void AppendArcRows(SysConfig& config, std::vector<std::string>& lines)
{
    // Sorting must come before the cut to kSentArcRows, so that the rows left out are those with
    // the greatest EndR.
    SortArcRows(config);
    const int sent = std::min(UsedArcRows(config), kSentArcRows);
    for (int n = 1; n <= sent; ++n) {
        const CircleSpeedRow& row = config.LaserVectorCut.CircleSpeedRows[n - 1];
        lines.push_back(Line("ArcDecR" + std::to_string(n), qm::FormatFixed(row.EndR, 4)));
        lines.push_back(Line("ArcDecSpeed" + std::to_string(n), qm::FormatFixed(row.Speed, 4)));
    }
}

// Overwrites the last character, so the key must not be empty and has to end in its axis digit:
// "StartSpeed1" gives "StartSpeed2".
std::string AxisTwoKey(std::string key)
{
    key.back() = '2';
    return key;
}

} // namespace

void WriteMachineSettingsText(SysConfig& config, std::vector<std::string>& lines)
{
    for (const SettingField& field : machine::SettingFields()) {
        if (field.flags & machine::kArcBlock) {
            AppendArcRows(config, lines);
            continue;
        }
        const std::string value = ValueText(field, config);
        lines.push_back(Line(field.key, value));
        if (field.flags & machine::kAxisTwoCopy)
            lines.push_back(Line(AxisTwoKey(field.key), value));
    }
}

void WriteMachineSettingsText(std::vector<std::string>& lines) { WriteMachineSettingsText(g_SysConfig, lines); }

std::string JoinSettingsLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

std::string SettingsFileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::string line : lines) {
        // size() - 1 is the position of '\n', so the extra '\r' lands between the two and "\r\n"
        // becomes "\r\r\n".
        if (line.ends_with("\r\n"))
            line.insert(line.size() - 1, 1, '\r');
        text += line;
    }
    return text;
}

int ArcRowsNotSent(const SysConfig& config) { return std::max(0, UsedArcRows(config) - kSentArcRows); }

namespace {

constexpr double kArcListEnd = 90000.0;

int ReadArcRows(ControllerHandle link, SysConfig& config)
{
    CutConfig& cut = config.LaserVectorCut;
    // The count follows the rows as they are completed, so a list that ends early leaves exactly
    // the rows read.
    cut.CLSCount = 0;
    for (int n = 1; n <= kSentArcRows; ++n) {
        double speed = 0.0;
        if (const int rc = QMXGetSettingDouble(link, ("ArcDecSpeed" + std::to_string(n)).c_str(), &speed))
            return rc;
        // The speed is asked before the radius, so the end marker stops the loop without a query
        // for that row's ArcDecR.
        if (speed >= kArcListEnd)
            break;
        double end = 0.0;
        if (const int rc = QMXGetSettingDouble(link, ("ArcDecR" + std::to_string(n)).c_str(), &end))
            return rc;
        CircleSpeedRow& row = cut.CircleSpeedRows[n - 1];
        row.Speed = speed;
        row.EndR = end;
        // StartR has no key of its own: it continues from the row before, so EndR values 1, 3, 5
        // give StartR 0, 1, 3.
        row.StartR = n == 1 ? 0.0 : cut.CircleSpeedRows[n - 2].EndR;
        cut.CLSCount = n;
    }
    return 0;
}

int ReadField(ControllerHandle link, const SettingField& field, SysConfig& config)
{
    if (field.format == SettingFormat::Text) {
        char name[256] = {};
        if (const int rc = QMXGetSettingString(link, field.key, name, sizeof name))
            return rc;
        SetMachineName(config, std::string_view(name, strnlen(name, sizeof name)));
        return 0;
    }
    // Millis fields take the double path below, although they are written as integers.
    if (field.format == SettingFormat::Int && field.map != machine::SettingMap::Millis) {
        // A value that is not a number leaves the text's own value.
        auto value = static_cast<std::int32_t>(machine::SettingIntValue(field, config));
        if (const int rc = QMXGetSettingInt(link, field.key, &value))
            return rc;
        machine::StoreSettingValue(field, config, value);
        return 0;
    }
    double value = 0.0;
    if (const int rc = QMXGetSettingDouble(link, field.key, &value))
        return rc;
    machine::StoreSettingValue(field, config, value);
    return 0;
}

} // namespace

int ReadMachineSettings(SysConfig& working, ControllerHandle link)
{
    if (link == nullptr)
        return ERR_NOT_CONNECTED;
    SysConfig scratch = working;
    // The card type is not among the queried settings; it comes from the global record, whatever
    // working held.
    scratch.CardType = g_SysConfig.CardType;
    bool axesAsked = false;
    bool readU = false;
    for (const SettingField& field : machine::SettingFields()) {
        int rc = 0;
        if (field.flags & machine::kArcBlock) {
            rc = ReadArcRows(link, scratch);
        } else if (field.flags & machine::kUBlock) {
            // The axis count is queried at the first U field and kept for the rest; with three
            // axes or fewer the U fields keep their values from working.
            if (!axesAsked) {
                readU = QMXGetAxises(link) > 3;
                axesAsked = true;
            }
            if (readU)
                rc = ReadField(link, field, scratch);
        } else {
            rc = ReadField(link, field, scratch);
        }
        if (rc != 0)
            return rc;
    }
    working = scratch;
    return 0;
}
