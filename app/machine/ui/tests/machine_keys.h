// The language keys of the machine-options, calibration and lead dialogs:
// window texts (Control table) and texts looked up in code (Dialog table).
#pragma once

#include <string>
#include <vector>

namespace machine::test {

// Sorts the text keys of three dialogs by where their texts are looked up, so a test can walk one
// dialog's keys or the whole set. One function per dialog builds its KeySet on the first call and
// returns a reference to that same object from then on. AllKeys joins the sets into one flat list
// that the caller owns.
struct KeySet {
    std::vector<std::string> windowKeys;
    std::vector<std::string> dialogKeys;
    std::vector<std::string> messageKeys; // Control-table messages
};

inline const KeySet& OptionsKeys()
{
    static const KeySet keys = {
        {"MachineOptionsTitle", "UploadCFG", "SaveDown", "Save", "Close", "Company", "Tel", "Website", "OtheInfos",
         "Language", "Chinese", "English", "others", "HomeWorkTimes", "WithFeed", "FeedPause", "CardType",
         "MachineName", "IOLevel", "LimitLevel", "LaserMode", "MaxPower", "XAxis", "YAxis", "PulseUnit", "Range",
         "DatumDir", "AutoDatum", "StartSpeed", "QuickSpeed", "WorkAcc", "SpaceAcc", "DatumSpeed", "ConstSpeed",
         "TestFSpeed", "TestSSpeed", "LasersSpace", "StartMultiLaser", "FeedTable", "UpDownTable", "CutPWMFreq",
         "CurveDisperse", "CloseGasTime", "CornerAcc", "XYGap", "Original", "Optimize", "InnerToOuter", "GapOptimize",
         "DownToUp", "AutoStart", "CircleSpeed", "Add", "Delete", "Modify", "EngravePwmFreq", "EngraveDir",
         "GradeEgvPwmFreq", "GradeEgvDir", "HolePwmFreq"},
        {"MachSettings", "MachSettingsBench", "MachSettingsCard", "MachSettingsHole", "MachSettingsEngrave",
         "MachSettingsGradeEngrave", "MachSettingsWorkParams", "MachSettingsAdvanceAxis", "MachSettingsCut",
         "LowLevelValid", "HighLevelValid", "AnalogSignal", "PWM", "RF", "EngaraveDirDownToUp", "EngaraveDirUpToDown",
         "CircelStartR", "CircelEndR", "CircelSpeed", "EngarveBeginSpeed", "EngarveEndSpeed", "EngraveAccLen",
         "EngarveBacklash", "EngarveStartSpeed", "EngarveAcc", "EngarveYSpeed", "EngarveYAcc", "EngarveXOffset",
         "EngarveYOffset", "NotANumber", "MachineNameInvalid"},
        {"ConnectFailed", "DownOk", "DownFailed", "UpOk", "UpFailed", "SaveFailed"},
    };
    return keys;
}

inline const KeySet& CalibrationKeys()
{
    // The empty third list says that this dialog has no Control-table messages; AllKeys then adds
    // nothing for it.
    static const KeySet keys = {{"PulseUnitCalTitle", "Move", "NeedPulse", "RotateY", "Diameter", "Ok", "Cancel"},
                                {"NotANumber"},
                                {}};
    return keys;
}

inline const KeySet& LeadKeys()
{
    static const KeySet keys = {{"LeadInOutOptionsTitle", "Calculate", "EntryType", "ExitType", "InLineLength",
                                 "OutLineLength", "InLineAngle", "OutLineAngle", "EntryLine", "overlap", "LeftSpace",
                                 "Apply", "Ok", "Cancel"},
                                {"NotANumber"},
                                {"LineType", "ArcType", "LeftType", "RightType"}};
    return keys;
}

// Repeated keys stay in the result: "NotANumber" comes three times, "Ok" and "Cancel" twice each.
// A caller that counts distinct keys has to remove the repeats first.
inline std::vector<std::string> AllKeys()
{
    std::vector<std::string> all;
    // An initializer list cannot hold references, so the loop goes over addresses. They stay valid
    // because each set is a function-local static. The order is options, calibration, lead, and
    // within each set window, dialog, message keys.
    for (const KeySet* set : {&OptionsKeys(), &CalibrationKeys(), &LeadKeys()})
        for (const auto* list : {&set->windowKeys, &set->dialogKeys, &set->messageKeys})
            all.insert(all.end(), list->begin(), list->end());
    return all;
}

} // namespace machine::test
