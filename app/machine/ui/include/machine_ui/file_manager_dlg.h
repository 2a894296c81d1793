// CFileManagerDlg: the work programs stored in the controller, with the
// current one selected, and the ten commands that move programs and
// settings between the drawing, local files and the controller.
//
// The listing and every exchange run on the link executor; builds and
// downloads run as worker jobs behind the wait dialog. While either is under
// way the command buttons are disabled. Return presses nothing.
#pragma once

#include "dialogs/keyed_dialog.h"
#include "machine_ui/machine_link.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class JobStarter;
class QLabel;
class QTableWidget;

namespace machine {

class ProgramListing;

// What the dialog asks through other dialogs (tests put fakes in).
struct FileManagerServices {
    // The name a program gets in the controller; nothing on Cancel.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& initial)> askName;
};

class CFileManagerDlg : public qm::ui::KeyedDialog {
public:
    static constexpr int kResourceId = 209;
    static constexpr int kFileList = 1175;
    static constexpr int kDownloadCfg = 1000;
    static constexpr int kDownloadCurrent = 1001;
    static constexpr int kDownloadFile = 1002;
    static constexpr int kDelete = 1003;
    static constexpr int kDeleteAll = 1004;
    static constexpr int kExportCfg = 1005;
    static constexpr int kDownloadCurCfg = 1006;
    static constexpr int kExportFile = 1007;
    static constexpr int kStartSel = 1057;
    static constexpr int kDefaultSel = 1058;

    struct Command {
        int id;
        const char* key;
        void (CFileManagerDlg::*run)();
    };
    static std::span<const Command> Commands();

    CFileManagerDlg(MachineLink& link, JobStarter& starter, QWidget* parent = nullptr,
                    FileManagerServices services = {}, const CLanguageTable* table = &g_LanguageTable);
    ~CFileManagerDlg() override;

    void RefreshFileList();
    // The raw name bytes of the first selected row; empty without one.
    std::string SelectedName() const;

    void OnDownloadCfg();
    void OnDownloadCurCfg();
    void OnExportCfg();
    void OnDownloadCurrent();
    void OnDownloadFile();
    void OnExportFile();
    void OnStartSel();
    void OnDefaultSel();
    void OnDelete();
    void OnDeleteAll();

    // True while a listing or a command's exchange is under way.
    bool Busy() const { return listing_ != nullptr || pending_ > 0; }
    QTableWidget* List() const { return list_; }
    // "Files: %d" with the rows listed so far.
    QLabel* CountLabel() const { return count_; }
    void accept() override {}

protected:
    void OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs work on the link executor; done(result) follows on the UI thread
    // while the dialog lives.
    void RunOnLink(std::function<int()> work, std::function<void(int)> done);
    // Runs call with the selected name's bytes on the link; nothing without
    // a selection.
    void RunOnSelected(int (*call)(ControllerHandle, const char*), std::function<void(int)> done);
    // Connects first when no link is open; then runs next, or says
    // "ConnectFailed".
    void WithLink(std::function<void()> next);
    void TakeListing();
    void SetRow(int row, const std::string& name, std::int32_t size, bool current);
    void ClearList();
    void ShowCount();
    void SetBusyButtons();
    bool DoubleHeadRefused();
    void Message(const char* key);
    bool Confirm(const char* key);
    bool IsListed(const std::string& name) const;
    std::optional<std::string> AskName(const std::string& initial);
    void DownloadProgram(std::string name);
    std::string ProposedExportPath() const;

    MachineLink& link_;
    JobStarter& starter_;
    FileManagerServices services_;
    QTableWidget* list_ = nullptr;
    QLabel* count_ = nullptr;
    QTimer listingTimer_;
    std::shared_ptr<ProgramListing> listing_;
    std::string current_;
    bool currentKnown_ = false;
    int pending_ = 0;
    QString lastFolder_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A controller name for the screen: as UTF-8 when it is, else as GBK.
QString ShownControllerName(const std::string& bytes);

// Opens the file manager modally over parent.
void OpenFileManager(QWidget* parent, MachineLink& link, JobStarter& starter);

} // namespace machine
