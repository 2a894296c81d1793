// Every import-option and check dialog, made over a record and a table,
// for the tests that look at all of them.
#pragma once

#include "checks/bmp_net_dlg.h"
#include "checks/clip_box_dlg.h"
#include "checks/data_check_dlg.h"
#include "checks/simulate_speed_dlg.h"
#include "import_options/dst_convert_dlg.h"
#include "import_options/dxf_import_dlg.h"
#include "import_options/plt_import_dlg.h"
#include "import_options/unite_lines_dlg.h"

#include <memory>
#include <vector>

namespace qm::ui::test {

// A link that is never connected and drops moves, for tests that look at the clip box dialog
// without using it.
class IdleLink final : public ClipBoxLink {
public:
    bool IsConnected() const override { return false; }
    void MoveEdge(std::uint8_t, std::uint8_t, float, float, float, float) override {}
};

// The dialogs keep using config, link and table after this returns, so all three must outlive the
// returned list. The texts test compares the names of these dialogs with those in
// AllOptionDialogKeys, so a dialog added here needs an entry there as well.
inline std::vector<std::unique_ptr<KeyedDialog>> MakeOptionDialogs(SoftConfig& config, ClipBoxLink& link,
                                                                   const CLanguageTable& table,
                                                                   DataCheckRun check = {})
{
    std::vector<std::unique_ptr<KeyedDialog>> all;
    all.push_back(std::make_unique<CDstConvertDlg>(config, nullptr, &table));
    all.push_back(std::make_unique<CDxfImportDlg>(config, nullptr, &table));
    all.push_back(std::make_unique<CPltImportDlg>(config, nullptr, &table));
    all.push_back(std::make_unique<CUniteLinesDlg>(config, nullptr, &table));
    all.push_back(std::make_unique<CClipBoxDlg>(config, link, nullptr, &table));
    all.push_back(std::make_unique<CSimulateSpeedDlg>(config, nullptr, &table));
    // Of these dialogs this one alone takes the check, so it can be moved. With the empty default
    // its button shows no count.
    all.push_back(std::make_unique<CDataCheckDlg>(config, std::move(check), nullptr, &table));
    all.push_back(std::make_unique<CBmpNetDlg>(config, nullptr, &table));
    return all;
}

} // namespace qm::ui::test
