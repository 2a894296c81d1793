/*
 * Shows the machine settings as a tree of pages and moves them between the pages, the global
 * configuration, its file and the controller. The pages take their parts from a SysConfig record
 * and give them back through PagesRecord. Save checks all pages before it stores anything;
 * SaveDown saves first and then sends; Upload only refills the pages. Both transfers go through
 * RunOnLink, which works on the link's executor and blocks further transfers and saves with
 * waiting_ until the result is back.
 */
#include "machine_ui/machine_options_dlg.h"

#include "config/config_files.h"
#include "machine_ui/connect_messages.h"
#include "machine_ui/machine_link.h"
#include "machine_ui/machine_pages.h"
#include "qtkit/message_box.h"
#include "settings/settings_globals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace machine {

using Page = CMachineOptionsDlg::Page;

namespace {

// The order in which Save checks and reads the pages and Upload shows them.
constexpr Page kReadOrder[] = {Page::General,   Page::Engrave,    Page::GradeEngrave, Page::Hole,
                               Page::Cut,       Page::MotionCard, Page::WorkTable,    Page::AdvanceAxis};

} // namespace

// What a link task brings back to the UI thread. A code of 0 means success only if linked is true,
// since 0 is also the value it has when no work was run.
struct CMachineOptionsDlg::LinkOutcome {
    ConnectResult connect;
    bool linked = false;
    int code = 0;
    SysConfig record;
};

CMachineOptionsDlg::CMachineOptionsDlg(MachineOptionsServices services, QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(kResourceId, "MachineOptionsTitle", parent, table), services_(std::move(services))
{
    // Filled before the pages are built, because each page receives it in its constructor.
    pageServices_.table = &Table();
    pageServices_.runModal = services_.runModal;
    pageServices_.softConfig = services_.softConfig != nullptr ? services_.softConfig : &g_SoftConfig;

    tree_ = new QTreeWidget(this);
    qm::ui::SetControlId(*tree_, kTree);
    tree_->setHeaderHidden(true);
    tree_->setFixedWidth(190);
    host_ = new QStackedWidget(this);
    qm::ui::SetControlId(*host_, kHost);
    pages_[General] = new CMachOptGeneralPage(pageServices_, host_);
    pages_[WorkTable] = new CMachOptWorkTablePage(pageServices_, host_);
    pages_[MotionCard] = new CMachOptMotionCardPage(pageServices_, host_);
    pages_[AdvanceAxis] = new CMachOptAdvanceAxisPage(pageServices_, host_);
    pages_[Cut] = new CMachOptCutPage(pageServices_, host_);
    pages_[Hole] = new CMachOptHolePage(pageServices_, host_);
    pages_[Engrave] = new CMachOptEngravePage(pageServices_, host_);
    pages_[GradeEngrave] = new CMachOptGradeEngravePage(pageServices_, host_);
    for (MachOptPage* page : pages_)
        host_->addWidget(page);

    QPushButton* upload = MakeButton(kUpload, "UploadCFG");
    QPushButton* saveDown = MakeButton(kSaveDown, "SaveDown");
    QPushButton* save = MakeButton(kSave, "Save");
    QPushButton* close = MakeButton(kClose, "Close");
    connect(upload, &QPushButton::clicked, this, [this] { OnUploadCfg(); });
    connect(saveDown, &QPushButton::clicked, this, [this] { OnSaveDown(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(kSave);
    // Looks the buttons up by id, so it must follow their creation. It also gives Upload and
    // SaveDown their first state, which depends on the transfer functions supplied.
    SetWaiting(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {upload, saveDown, save, close})
        buttons->addWidget(b);
    auto* grid = new QGridLayout(this);
    grid->addWidget(tree_, 0, 0, 2, 1);
    grid->addWidget(host_, 0, 1);
    grid->addLayout(buttons, 1, 1);
    // Qt passes a null item when the tree loses its current item; the page on view then stays.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr)
            ShowPage(item->data(0, Qt::UserRole).toInt());
    });
}

// A link task may still finish after the dialog is gone. Its result handler tests this flag before
// it touches the dialog.
CMachineOptionsDlg::~CMachineOptionsDlg() { *alive_ = false; }

// Each item carries its page number as user data. The heading over the work parameters has -1: it
// belongs to no page, gets no entry in items_, and choosing it leaves the shown page as it is.
void CMachineOptionsDlg::BuildTree()
{
    const auto item = [this](QTreeWidgetItem* parent, const char* key, int page) {
        auto* it = parent == nullptr ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parent);
        it->setText(0, DialogText(key));
        it->setData(0, Qt::UserRole, page);
        if (page >= 0)
            items_[static_cast<std::size_t>(page)] = it;
        return it;
    };
    QTreeWidgetItem* machine = item(nullptr, "MachSettings", General);
    item(machine, "MachSettingsCard", MotionCard);
    item(machine, "MachSettingsBench", WorkTable);
    item(machine, "MachSettingsAdvanceAxis", AdvanceAxis);
    QTreeWidgetItem* work = item(nullptr, "MachSettingsWorkParams", -1);
    item(work, "MachSettingsCut", Cut);
    item(work, "MachSettingsEngrave", Engrave);
    item(work, "MachSettingsGradeEngrave", GradeEngrave);
    item(work, "MachSettingsHole", Hole);
    tree_->expandAll();
}

void CMachineOptionsDlg::OnInitDialog()
{
    BuildTree();
    // A page is given its values before InitPage runs, so InitPage can already use them.
    for (MachOptPage* page : pages_) {
        page->TakePart(WorkingCopy);
        page->InitPage();
    }
    ShowPage(General);
    tree_->setCurrentItem(items_[General]);
}

MachOptPage* CMachineOptionsDlg::CurrentPage() const { return static_cast<MachOptPage*>(host_->currentWidget()); }

// The range test is what makes the heading's -1 harmless.
void CMachineOptionsDlg::ShowPage(int page)
{
    if (page >= 0 && page < kPageCount)
        host_->setCurrentWidget(pages_[static_cast<std::size_t>(page)]);
}

// Needs a valid page number, as items_ is indexed without a test. The page is also shown directly,
// because the tree sends no signal when the item is already current, for example after the heading
// was never left.
void CMachineOptionsDlg::SelectPage(int page)
{
    tree_->setCurrentItem(items_[static_cast<std::size_t>(page)]);
    ShowPage(page);
}

// Starts from WorkingCopy so that settings no page edits keep their values. It collects what the
// pages hold, which is the typed text only after their ReadValues.
SysConfig CMachineOptionsDlg::PagesRecord() const
{
    SysConfig record = WorkingCopy;
    for (const MachOptPage* page : pages_)
        page->GivePart(record);
    return record;
}

void CMachineOptionsDlg::Message(const char* key)
{
    std::string text;
    Table().GetControlText(key, text);
    std::string title;
    Table().GetInfoText("SoftTitle", title);
    qm::ui::ShowInfo(this, QString::fromStdString(text), QString::fromStdString(title));
}

// Returns true once the settings are stored in g_SysConfig, which is what OnSaveDown waits for. It
// returns false during a transfer or when a field is refused.
bool CMachineOptionsDlg::OnSave()
{
    if (waiting_)
        return false;
    // A separate pass before any page is read, so one bad field on the last page leaves every
    // page's values as they were. The first refused field in kReadOrder is brought into view and
    // reported.
    for (Page p : kReadOrder) {
        if (const std::optional<RefusedField> refused = pages_[p]->FirstRefused()) {
            SelectPage(p);
            if (auto* edit = pages_[p]->Control<QLineEdit>(refused->id))
                qm::ui::RefuseField(*edit, Table(), refused->fieldKey, refused->messageKey, windowTitle());
            return false;
        }
    }
    for (Page p : kReadOrder)
        pages_[p]->ReadValues();
    WorkingCopy = PagesRecord();
    // The model accepted at connection time, even one accepted while open.
    WorkingCopy.CardType = g_SysConfig.CardType;
    g_SysConfig = WorkingCopy;
    if (!SaveSystemConfig(services_.sysConfigPath))
        Message("SaveFailed");
    return true;
}

// Saves first, so a refused field also stops the download. The text is built here on the UI
// thread, and the task gets copies of text and function and so doesn't reach into the dialog.
void CMachineOptionsDlg::OnSaveDown()
{
    if (waiting_ || !OnSave())
        return;
    const std::string text = services_.transfer.buildText ? services_.transfer.buildText() : std::string();
    const auto send = services_.transfer.send;
    RunOnLink(
        [text, send](SysConfig) {
            LinkOutcome out;
            // The handle is loaded when the task runs, since RunOnLink may have opened the
            // connection just before.
            out.code = send ? send(g_ControllerHandle.load(), text) : ERR_NOT_CONNECTED;
            return out;
        },
        {}, [this](const LinkOutcome& out) { Message(out.code == 0 ? "DownOk" : "DownFailed"); });
}

// The current page values go along as the starting record. Nothing is stored on success: the pages
// show the new values, and they reach g_SysConfig only with Save.
void CMachineOptionsDlg::OnUploadCfg()
{
    if (waiting_)
        return;
    const auto read = services_.transfer.read;
    RunOnLink(
        [read](SysConfig record) {
            LinkOutcome out;
            out.code = read ? read(record) : ERR_NOT_CONNECTED;
            // Copied after the read, so that what the read changed in the record travels back.
            out.record = record;
            return out;
        },
        PagesRecord(),
        [this](const LinkOutcome& out) {
            if (out.code != 0) {
                Message("UpFailed");
                return;
            }
            SysConfig record = out.record;
            // The card type follows the connected model in the global settings, not the record
            // just read.
            record.CardType = g_SysConfig.CardType;
            for (Page p : kReadOrder) {
                pages_[p]->TakePart(record);
                pages_[p]->ShowValues();
            }
            Message("UpOk");
        });
}

// Connects first when no link is open; the work runs only over a link.
void CMachineOptionsDlg::RunOnLink(std::function<LinkOutcome(SysConfig)> work, SysConfig input,
                                   std::function<void(const LinkOutcome&)> done)
{
    if (services_.link == nullptr) {
        Message("ConnectFailed");
        return;
    }
    // Set before the task is handed over, so a second click can't start another transfer
    // meanwhile.
    SetWaiting(true);
    MachineConnection& connection = services_.link->Connection();
    // A weak pointer lets the handler find out that the dialog has been destroyed without keeping
    // anything of it alive.
    std::weak_ptr<bool> alive = alive_;
    services_.link->Executor().Run(
        TaskKind::Long,
        [&connection, work = std::move(work), input]() {
            ConnectResult connect;
            // Runs on the executor, and connects only if no link is open. The state is asked again
            // afterwards because the attempt may have failed.
            if (!connection.IsControllerConnected())
                connect = connection.AutoConnectController();
            const bool linked = connection.IsControllerConnected();
            LinkOutcome out;
            if (linked)
                out = work(input);
            // These are set after the work, which returns a whole new outcome and would overwrite
            // them.
            out.linked = linked;
            out.connect = std::move(connect);
            return out;
        },
        [this, alive, done = std::move(done)](const LinkOutcome& out) {
            if (alive.expired() || !*alive.lock())
                return;
            // The buttons come back before any message is shown, whether or not the link came up.
            // Messages from connecting precede the result of the work itself.
            SetWaiting(false);
            ShowConnectMessages(this, out.connect);
            if (!out.linked)
                Message("ConnectFailed");
            else
                done(out);
        });
}

// Download and Upload also need their part of the settings transfer.
void CMachineOptionsDlg::SetWaiting(bool waiting)
{
    waiting_ = waiting;
    const MachineSettingsTransfer& t = services_.transfer;
    Control<QPushButton>(kSave)->setEnabled(!waiting);
    Control<QPushButton>(kSaveDown)->setEnabled(!waiting && t.buildText && t.send);
    Control<QPushButton>(kUpload)->setEnabled(!waiting && t.read);
}

// Fills in send only. SaveDown stays disabled until buildText is supplied as well, and Upload
// until read is. The length passed on is that of the text without its terminating zero.
MachineSettingsTransfer DownMemSettingTransfer()
{
    MachineSettingsTransfer transfer;
    transfer.send = [](ControllerHandle handle, const std::string& text) {
        return QMXDownMemSetting(handle, text.data(), static_cast<std::uint32_t>(text.size()));
    };
    return transfer;
}

} // namespace machine
