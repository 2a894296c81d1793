/*
 * Builds the default settings as one string of key=value lines, ended by CR LF and written in a
 * fixed order. Both AddLine overloads append to that string, and the whole-number one forwards to
 * the other with no decimals. Number formatting takes no notice of the C locale, so the decimal
 * mark stays a point.
 */
#include "brevan/factory_settings_text.h"

#include <array>
#include <charconv>

namespace qm::brevan {

namespace {

void AddLine(std::string& text, const char* key, double value, int decimals)
{
    std::array<char, 64> digits{};
    // Fixed format keeps trailing zeros: 0.130 with 3 decimals gives "0.130", where a shortest
    // form would give "0.13".
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                         std::chars_format::fixed, decimals);
    text += key;
    text += '=';
    // A number too long for the buffer leaves its key with an empty value.
    if (ec == std::errc())
        text.append(digits.data(), end);
    text += "\r\n";
}

void AddLine(std::string& text, const char* key, long value) { AddLine(text, key, static_cast<double>(value), 0); }

} // namespace

std::string DefaultFactorySettingsText()
{
    std::string text;
    AddLine(text, "InFilterSet", 2L);
    for (const char* key : {"PulseSet1", "PulseSet2", "PulseSet3", "PulseSet4"})
        AddLine(text, key, 0L);
    for (const char* key : {"MaxSpeed1", "MaxSpeed2", "MaxSpeed3", "MaxSpeed4"})
        AddLine(text, key, 1000L);
    AddLine(text, "VectSCurveSet", 0.20, 2);
    for (const char* key : {"SCurveSet1", "SCurveSet2", "SCurveSet3", "SCurveSet4"})
        AddLine(text, key, 0.30, 2);
    for (const char* key : {"HomeBack1", "HomeBack2", "HomeBack3", "HomeBack4"})
        AddLine(text, key, 1.00, 2);
    AddLine(text, "PowerBackMs", 10L);
    AddLine(text, "IfCoverProtect", 1L);
    AddLine(text, "IfWaterProtect", 1L);
    AddLine(text, "IfSoftLimit3", 0L);
    AddLine(text, "IfSoftLimit4", 0L);
    AddLine(text, "PreHeatPower", 100.0, 1);
    AddLine(text, "CornerSet", 0.130, 3);
    AddLine(text, "InertiaX", 0.600, 3);
    AddLine(text, "SmoothUs", 400L);
    return text;
}

} // namespace qm::brevan
