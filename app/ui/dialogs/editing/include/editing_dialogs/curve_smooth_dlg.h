// CCurveSmoothDlg: the smoothing level 1 to 4, edited in place.
#pragma once

#include "dialogs/keyed_dialog.h"

#include <cstdint>

namespace qm::ui {

class CCurveSmoothDlg final : public KeyedDialog {
public:
    // Opening holds smoothLevel to 1..4 and stores it back; OK stores the
    // chosen level.
    explicit CCurveSmoothDlg(std::int32_t& smoothLevel, QWidget* parent = nullptr,
                             const CLanguageTable* table = &g_LanguageTable);

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    std::int32_t& smoothLevel_;
};

} // namespace qm::ui
