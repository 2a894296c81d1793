// The language keys of the import-option and check dialogs: window texts
// and the Dialog texts they look up, spelt as the dialogs spell them.
#pragma once

#include <string>
#include <vector>

namespace qm::ui::test {

struct OptionDialogKeys {
    const char* dialog;
    std::vector<std::string> windowKeys;
    std::vector<std::string> textKeys;
};

inline const std::vector<OptionDialogKeys>& AllOptionDialogKeys()
{
    static const std::vector<OptionDialogKeys> keys = {
        {"dlg197", {"DstConvertTitle", "SmoothDst", "DstSmoothLevel", "AutoClose", "Ok", "Cancel"},
         {"SmoothLevel1", "SmoothLevel2", "SmoothLevel3", "SmoothLevel4"}},
        {"dlg198", {"DxfImportTitle", "DXFUniteLines", "DXFUniteTolerance", "Ok", "Cancel"}, {"NotANumber"}},
        {"dlg199", {"PltImportTile", "PltUnit", "Ok"}, {"NotANumber"}},
        {"dlg193", {"UniteLinesTitle", "UniteTolerance", "Ok", "Cancel"}, {"NotANumber"}},
        {"dlg207", {"ClipBoxTitle", "ClipBoxSpeed", "ClipPower1", "ClipPower2", "Blank", "Save", "Clip Box"},
         {"NotANumber"}},
        {"dlg204", {"SimulateSpeedTitle", "Ok", "Cancel"}, {}},
        {"dlg194", {"DataCheckTitle", "OverlapCheck", "PointOverlapError", "CloseCheck", "Check"},
         {"CheckResult", "NotANumber"}},
        {"dlg195", {"BmpNetTitle", "DotSize", "BmpStepLen", "Ok", "Cancel"}, {"NotANumber"}},
    };
    return keys;
}

} // namespace qm::ui::test
