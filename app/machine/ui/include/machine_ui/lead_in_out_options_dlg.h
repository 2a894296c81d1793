// CLeadInOutOptionsDlg: the lead-in and lead-out settings of g_SysConfig and
// their hand-over to the selected shapes. Apply hands them over and stays
// open; after OK the opener does the same with ApplyLeadSettings.
#pragma once

#include "dialogs/keyed_dialog.h"
#include "machine_ui/lead_settings.h"

namespace machine {

class CLeadInOutOptionsDlg : public qm::ui::KeyedDialog {
public:
    static constexpr int kResourceId = 221;
    static constexpr int kCalculate = 1021;
    static constexpr int kEntryType = 1190;
    static constexpr int kExitType = 1191;
    static constexpr int kEntrySide = 1192;
    static constexpr int kInLength = 1017;
    static constexpr int kInAngle = 1020;
    static constexpr int kOutLength = 1018;
    static constexpr int kOutAngle = 1019;
    static constexpr int kOverlap = 1013;
    static constexpr int kLeftSpace = 1014;
    static constexpr int kCloseLength = 1022;
    static constexpr int kCopy = 1000;
    static constexpr int kApply = 1001;

    explicit CLeadInOutOptionsDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);

    // The settings edited; the opener fills them, the record's defaults until then.
    AddInOutLeadConfig Lead;
    // What Apply redraws (the drawing view).
    std::function<void()> Redraw;

    void OnApply();
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void ShowValues();
    bool ReadValues();
    void EnableAngles();
    void CopyEntryToExit();
};

} // namespace machine
