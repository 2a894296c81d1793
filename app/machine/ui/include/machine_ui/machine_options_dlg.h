// CMachineOptionsDlg: the machine configuration on eight pages chosen in a
// tree. Every edit happens on a working copy of the whole SysConfig; Save
// checks every page, reads them, copies the record over g_SysConfig in one
// step and writes syscfg.ini. Download saves, then sends the settings text;
// Upload reads the controller's settings into the pages. Both run on the
// link executor with the buttons disabled until their result is in.
#pragma once

#include "dialogs/keyed_dialog.h"
#include "machine_ui/mach_opt_page.h"
#include "machine_ui/machine_settings_transfer.h"

#include <array>
#include <memory>
#include <string>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace machine {

class MachineLink;

struct MachineOptionsServices {
    std::string sysConfigPath;   // where Save writes syscfg.ini
    MachineLink* link = nullptr; // none: Download and Upload say "ConnectFailed"
    MachineSettingsTransfer transfer; // Download and Upload are disabled without their part
    ModalRunner runModal;        // the calibration and row dialogs
    SoftConfig* softConfig = nullptr;
};

class CMachineOptionsDlg : public qm::ui::KeyedDialog {
public:
    static constexpr int kResourceId = 170;
    static constexpr int kTree = 1055;
    static constexpr int kHost = 1061;
    static constexpr int kUpload = 1001;
    static constexpr int kSaveDown = 1000;
    static constexpr int kSave = 1106;
    static constexpr int kClose = 2;

    // The pages in the order they are created.
    enum Page { General, WorkTable, MotionCard, AdvanceAxis, Cut, Hole, Engrave, GradeEngrave, kPageCount };

    CMachineOptionsDlg(MachineOptionsServices services, QWidget* parent = nullptr,
                       const CLanguageTable* table = &g_LanguageTable);
    ~CMachineOptionsDlg() override;

    // Filled by the opener before the dialog is shown.
    SysConfig WorkingCopy;

    // False when a field was refused and nothing was stored.
    bool OnSave();
    void OnSaveDown();
    void OnUploadCfg();
    bool Waiting() const { return waiting_; }

    MachOptPage* PageAt(Page page) const { return pages_[page]; }
    MachOptPage* CurrentPage() const;
    QTreeWidget* Tree() const { return tree_; }
    // Selects the page's tree item and shows the page.
    void SelectPage(int page);

protected:
    void OnInitDialog() override;

private:
    struct LinkOutcome;
    void BuildTree();
    void ShowPage(int page);
    // The working copy with every page's copy in it.
    SysConfig PagesRecord() const;
    void RunOnLink(std::function<LinkOutcome(SysConfig)> work, SysConfig input,
                   std::function<void(const LinkOutcome&)> done);
    void SetWaiting(bool waiting);
    void Message(const char* key);

    MachineOptionsServices services_;
    PageServices pageServices_;
    QTreeWidget* tree_ = nullptr;
    QStackedWidget* host_ = nullptr;
    std::array<MachOptPage*, kPageCount> pages_{};
    std::array<QTreeWidgetItem*, kPageCount> items_{};
    bool waiting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace machine
