// Pulse-unit calibration: a distance moved and the pulses it took give the
// length of one pulse; for a rotary Y axis, the diameter of the object and
// the pulses of one turn. The dialogs edit the values; the pages compute.
#pragma once

#include "option_dialogs/field_dialog.h"

#include <cstdint>

namespace machine {

// The ten-digit pi of the rotary computation and its reciprocal, so that a
// unit turned into a diameter and back gives the unit again.
inline constexpr double kCalPi = 3.1415926535;
inline constexpr double kCalInvPi = 0.31830988619288864;

// Pulse counts enter as unsigned numbers.
inline double PulseCount(std::int32_t pulses) { return static_cast<double>(static_cast<std::uint32_t>(pulses)); }
// The distance that pulses move with unit; the remembered one when unit is 0.
inline double OfferedDistance(double unit, double remembered, std::int32_t pulses)
{
    return unit != 0.0 ? unit * PulseCount(pulses) : remembered;
}
inline double OfferedDiameter(double unit, double remembered, std::int32_t turnPulses)
{
    return unit != 0.0 ? unit * PulseCount(turnPulses) * kCalInvPi : remembered;
}
inline double LinearPulseUnit(double distance, std::int32_t pulses) { return distance / PulseCount(pulses); }
inline double RotaryPulseUnit(double diameter, std::int32_t turnPulses) { return diameter * kCalPi / PulseCount(turnPulses); }

struct PulseCalValues {
    double Distance = 20.4;
    std::int32_t Pulses = 6400;
    std::int32_t Rotate = 0;
    double Diameter = 20.0;
    std::int32_t TurnPulses = 6400;
};

class CPulseUnitCalDlg : public qm::ui::FieldDialog<PulseCalValues> {
public:
    static constexpr int kResourceId = 178;
    static constexpr int kDistance = 1104;
    static constexpr int kPulses = 1105;

    explicit CPulseUnitCalDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);

protected:
    CPulseUnitCalDlg(int resourceId, bool rotary, QWidget* parent, const CLanguageTable* table);
    void OnInitDialog() override;

private:
    void EnableByRotate();
    bool rotary_;
};

class CPulseUnitCalRotateDlg : public CPulseUnitCalDlg {
public:
    static constexpr int kResourceId = 219;
    static constexpr int kRotate = 1021;
    static constexpr int kDiameter = 1106;
    static constexpr int kTurnPulses = 1107;

    explicit CPulseUnitCalRotateDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable)
        : CPulseUnitCalDlg(kResourceId, true, parent, table)
    {
    }
};

} // namespace machine
