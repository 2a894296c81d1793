// Pulse-unit calibration from the work-table and advance-axis pages.
#include "options_fixture.h"

#include "machine_ui/pulse_unit_cal_dlg.h"

#include <climits>
#include <tuple>

namespace machine::test {
namespace {

using Cal = CPulseUnitCalDlg;
using Rot = CPulseUnitCalRotateDlg;

// What the dialog offered, recorded by a script before it answers.
struct Offer {
    QString distance, pulses, diameter, turns;
    bool rotate = false, distanceEnabled = false;
};

// The texts and the flag are copied into the script, but offer is held by reference and has to
// live until the click that opens the dialog. What the dialog offers is read first, since typing
// would overwrite it.
ScriptedDialogs::Script Answer(Offer& offer, std::vector<std::pair<int, QString>> typed, bool ok = true)
{
    return [&offer, typed, ok](QDialog& d) {
        qm::ui::DialogDriver driver(d);
        offer.distance = driver.Text(Cal::kDistance);
        offer.pulses = driver.Text(Cal::kPulses);
        offer.diameter = driver.Text(Rot::kDiameter);
        offer.turns = driver.Text(Rot::kTurnPulses);
        // A dialog without this check box leaves offer.rotate as it was.
        if (auto* rotate = d.findChild<QCheckBox*>(QStringLiteral("id1021")))
            offer.rotate = rotate->isChecked();
        offer.distanceEnabled = driver.Find(Cal::kDistance)->isEnabled();
        if (!ok) {
            // Button 2 is Cancel, so nothing is typed on this path.
            driver.Click(2);
            return d.result();
        }
        return TypeAndOk(d, typed);
    };
}

// The distance offered is the unit in the edit times the remembered pulses: 0.0031875 * 6400 =
// 20.4. Only an empty edit brings back the remembered distance, here 12.5.
TEST_F(OptionsTest, LinearCalibrationOffersTheDistanceOfTheUnitInTheEdit)
{
    soft.PluseUnitCalDistance1 = 12.5;
    soft.PluseUnitCalCount1 = 6400;
    Open();
    Offer offer;
    Type(Page::WorkTable, 1099, QString());
    nested.Queue(Answer(offer, {}, false));
    Click(Page::WorkTable, 1101);
    EXPECT_EQ(offer.distance, QStringLiteral("12.5000")); // an empty edit: the remembered values
    EXPECT_EQ(offer.pulses, QStringLiteral("6400"));

    Type(Page::WorkTable, 1099, QStringLiteral("0.0031875"));
    // Zeros are raised to the smallest values allowed, 0.0001 for the distance and 1 for the
    // pulses, so the new unit is 0.0001 / 1 and no division by zero can occur.
    nested.Queue(Answer(offer, {{Cal::kDistance, "0"}, {Cal::kPulses, "0"}}));
    Click(Page::WorkTable, 1101);
    EXPECT_EQ(offer.distance, QStringLiteral("20.4000"));
    EXPECT_EQ(Shown(Page::WorkTable, 1099), QStringLiteral("0.0001000000"));
    EXPECT_EQ(soft.PluseUnitCalDistance1, 0.0001);
    EXPECT_EQ(soft.PluseUnitCalCount1, 1);
    // Until now the new unit stood only in the edit; saving carries it into the global record.
    Save();
    EXPECT_EQ(g_SysConfig.WorkBench.PulseUnitX, 0.0001);
}

// The unit is the circumference divided by the pulses of a turn: 20 * pi / 6400 = 62.83185 / 6400
// = 0.0098174770. Ticking the box swaps which input is enabled, the distance or the diameter.
TEST_F(OptionsTest, RotaryCalibrationOfYGoesThroughTheTenDigitPi)
{
    Open();
    Offer offer;
    nested.Queue([&](QDialog& d) {
        qm::ui::DialogDriver driver(d);
        EXPECT_TRUE(driver.Find(Cal::kDistance)->isEnabled());
        EXPECT_FALSE(driver.Find(Rot::kDiameter)->isEnabled());
        qobject_cast<QAbstractButton*>(driver.Find(Rot::kRotate))->click(); // the box spans two columns
        EXPECT_FALSE(driver.Find(Cal::kDistance)->isEnabled());
        EXPECT_TRUE(driver.Find(Rot::kDiameter)->isEnabled());
        return TypeAndOk(d, {{Rot::kDiameter, "20"}, {Rot::kTurnPulses, "6400"}});
    });
    Click(Page::WorkTable, 1103);
    EXPECT_EQ(Shown(Page::WorkTable, 1019), QStringLiteral("0.0098174770"));
    EXPECT_EQ(soft.PluseUnitIfRotate, 1);
    EXPECT_EQ(soft.PluseUnitYDiameter, 20.0);
    EXPECT_EQ(soft.PluseUnitCalCountRotate, 6400);
    // The linear distance keeps its value, since OK in rotary mode stores only the rotary inputs.
    EXPECT_EQ(soft.PluseUnitCalDistance2, 20.4);
    // The unit back into a diameter.
    nested.Queue(Answer(offer, {}, false));
    Click(Page::WorkTable, 1103);
    // The box comes up ticked because the first run left PluseUnitIfRotate at 1. The diameter is
    // worked back from the edit: 0.0098174770 * 6400 / pi = 20.
    EXPECT_TRUE(offer.rotate);
    EXPECT_FALSE(offer.distanceEnabled);
    EXPECT_EQ(offer.diameter, QStringLiteral("20.0000"));
}

TEST_F(OptionsTest, CancelAndRefusedTextChangeNothing)
{
    soft.PluseUnitCalDistance3 = 7.0;
    // Both axes' remembered values are taken together, so one comparison at the end covers the
    // cancelled and the refused dialog.
    const auto remembered = [this] {
        return std::make_tuple(soft.PluseUnitCalDistance3, soft.PluseUnitCalCount3, soft.PluseUnitCalDistance4,
                               soft.PluseUnitCalCount4);
    };
    const auto before = remembered();
    Open();
    Offer offer;
    nested.Queue(Answer(offer, {}, false));
    Click(Page::AdvanceAxis, 1171);
    nested.Queue([this](QDialog& d) {
        // A decimal comma is not accepted as a number. OK then reports the field and leaves the
        // dialog open, so the script has to cancel it afterwards.
        TypeAndOk(d, {{Cal::kDistance, "1,5"}});
        EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:Move: T:NotANumber"}));
        EXPECT_TRUE(d.isVisible());
        qm::ui::DialogDriver(d).Click(2);
        return d.result();
    });
    Click(Page::AdvanceAxis, 1173);
    // Shows that both buttons really opened a dialog; otherwise the unchanged values below would
    // prove nothing.
    EXPECT_EQ(nested.runs, 2);
    EXPECT_EQ(Shown(Page::AdvanceAxis, 1165), QStringLiteral("0.0031875000"));
    EXPECT_EQ(Shown(Page::AdvanceAxis, 1172), QStringLiteral("0.0031875000"));
    EXPECT_EQ(remembered(), before);
    EXPECT_EQ(static_cast<CMachOptAdvanceAxisPage&>(P(Page::AdvanceAxis)).PagePart().PulseUnitZ, 0.0031875);
}

// A pulse count beyond the int range is held at INT_MAX, so the unit is 10 / 2147483647, about
// 4.66e-9, and shows as 0.0000000047 with ten decimals.
TEST_F(OptionsTest, UAxisCalibrationRemembersItsOwnValues)
{
    Open();
    Offer offer;
    nested.Queue(Answer(offer, {{Cal::kDistance, "10"}, {Cal::kPulses, "99999999999"}}));
    Click(Page::AdvanceAxis, 1173);
    EXPECT_EQ(soft.PluseUnitCalCount4, INT_MAX);
    EXPECT_EQ(soft.PluseUnitCalDistance4, 10.0);
    // The other axis on this page has its own remembered count, which stays at 6400.
    EXPECT_EQ(soft.PluseUnitCalCount3, 6400);
    EXPECT_EQ(Shown(Page::AdvanceAxis, 1172), QStringLiteral("0.0000000047"));
}

} // namespace
} // namespace machine::test
