// CAddOffsetLineDlg: the distance, kind (0 inner, 1 outer, 2 double) and
// corner (0 line, 1 arc) of the offset lines. The values of its last OK are
// kept for the rest of the program run and shown at the next opening.
#pragma once

#include "dialogs/keyed_dialog.h"

class QButtonGroup;

namespace qm::ui {

struct OffsetLineMembers {
    int connected = 0;
    float distance = 0.0f;
    int kind = -1;
    int corner = -1;
};

class CAddOffsetLineDlg final : public KeyedDialog {
public:
    static constexpr float kMaxDistance = 1000.0f;

    explicit CAddOffsetLineDlg(QWidget* parent = nullptr, const CLanguageTable* table = &g_LanguageTable);

    OffsetLineMembers values;

    // The values of the last OK in this run (tests set them back).
    static OffsetLineMembers& Remembered();

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QButtonGroup* kinds_;
};

// The distance as the edit shows it: six significant digits, '.' as the
// point ("1", "12.5").
std::string FormatDistance(float distance);

} // namespace qm::ui
