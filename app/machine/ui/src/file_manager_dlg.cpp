/*
 * Shows the controller's program files in a table and runs commands on them. Controller calls go
 * through the link's executor, and their callbacks test a weak pointer to alive_ so that a late
 * result leaves a destroyed dialog alone. A listing fills a shared ProgramListing in the
 * background, while a timer and the final callback move its rows into the table through
 * TakeListing. pending_ goes up before queued link work and down in its callback, with the buttons
 * updated to match.
 */
#include "machine_ui/file_manager_dlg.h"

#include "file_name/input_file_name_dlg.h"
#include "language/text_decoding.h"
#include "machine/program_listing.h"
#include "machine_ui/connect_messages.h"
#include "qtkit/message_box.h"

#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace machine {
namespace {

using D = CFileManagerDlg;

// One entry ties together a button's id, its text key and the method it runs. The constructor
// makes the buttons from this table in this order, top to bottom, and SetBusyButtons walks it too,
// so a new command needs only a new entry here.
const std::array<D::Command, 10> kCommands = {{
    {D::kDownloadCfg, "DownloadCFG", &D::OnDownloadCfg},
    {D::kDownloadCurCfg, "DownloadCurCFG", &D::OnDownloadCurCfg},
    {D::kExportCfg, "ExportCFG", &D::OnExportCfg},
    {D::kDownloadCurrent, "DownloadCurrent", &D::OnDownloadCurrent},
    {D::kDownloadFile, "DownloadFile", &D::OnDownloadFile},
    {D::kExportFile, "ExportFile", &D::OnExportFile},
    {D::kStartSel, "StartSel", &D::OnStartSel},
    {D::kDefaultSel, "DefautSel", &D::OnDefaultSel},
    {D::kDelete, "Del", &D::OnDelete},
    {D::kDeleteAll, "DelAll", &D::OnDeleteAll},
}};

// Each column's title key and its width in pixels, in table order. SetRow fills the columns by
// fixed index, so a change of order must be made there as well.
constexpr std::array<std::pair<const char*, int>, 3> kColumns = {{{"FileNumber", 100}, {"FileName", 110}, {"FileSize", 110}}};

} // namespace

// For display only, as calls to the controller need the original bytes. UTF-8 is tested first
// because its strict byte patterns seldom match GBK text by chance; plain ASCII reads the same
// either way.
QString ShownControllerName(const std::string& bytes)
{
    if (qm::language::IsValidUtf8(bytes))
        return QString::fromStdString(bytes);
    return QString::fromStdString(qm::language::GbkToUtf8(bytes));
}

std::span<const CFileManagerDlg::Command> CFileManagerDlg::Commands() { return kCommands; }

CFileManagerDlg::CFileManagerDlg(MachineLink& link, JobStarter& starter, QWidget* parent,
                                 FileManagerServices services, const CLanguageTable* table)
    : KeyedDialog(kResourceId, "FileManagerDlgTitle", parent, table), link_(link), starter_(starter),
      services_(std::move(services)), lastFolder_(QDir::homePath())
{
    // Fills in the usual prompt when the caller supplied none, so AskName can call the service
    // without testing it.
    if (!services_.askName)
        services_.askName = [](QWidget* owner, const std::string& initial) {
            return qm::ui::AskControllerFileName(owner, initial);
        };
    list_ = new QTableWidget(0, static_cast<int>(kColumns.size()), this);
    qm::ui::SetControlId(*list_, kFileList);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setSectionsMovable(true);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        list_->setColumnWidth(static_cast<int>(c), kColumns[c].second);
    list_->setMinimumSize(340, 300);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("fileCount"));

    auto* buttons = new QVBoxLayout;
    for (const Command& command : kCommands) {
        QPushButton* button = MakeButton(command.id, command.key);
        // The method pointer is copied into the lambda, since the loop's command reference is gone
        // by the time a button is clicked.
        connect(button, &QPushButton::clicked, this, [this, run = command.run] { (this->*run)(); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0);
    layout->addWidget(count_, 1, 0);
    layout->addLayout(buttons, 0, 1, 2, 1);

    // Rows show a few times a second: each showing repaints the list.
    listingTimer_.setInterval(250);
    connect(&listingTimer_, &QTimer::timeout, this, [this] { TakeListing(); });
}

CFileManagerDlg::~CFileManagerDlg()
{
    *alive_ = false;
    // Stop asks a running listing to end early. The queued work holds its own shared pointer, so
    // the ProgramListing outlives the dialog until that work is finished.
    if (listing_)
        listing_->Stop();
}

void CFileManagerDlg::OnInitDialog()
{
    QStringList titles;
    for (const auto& column : kColumns)
        titles << DialogText(column.first);
    list_->setHorizontalHeaderLabels(titles);
    ClearList();
    MachineConnection& connection = link_.Connection();
    // The link is opened here when none is; only what the connection itself
    // reports is shown.
    ++pending_;
    SetBusyButtons();
    std::weak_ptr<bool> alive = alive_;
    link_.Executor().Run(
        TaskKind::Long,
        [&connection] { return connection.IsControllerConnected() ? ConnectResult{} : connection.AutoConnectController(); },
        [this, alive](const ConnectResult& result) {
            if (alive.expired())
                return;
            --pending_;
            ShowConnectMessages(this, result);
            // No separate button update is needed after lowering pending_, because RefreshFileList
            // makes one on both of its paths.
            RefreshFileList();
        });
}

void CFileManagerDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter is swallowed here, because QDialog would otherwise use it to press the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    KeyedDialog::keyPressEvent(event);
}

// Queues a short controller call and hands its return value to done. The count is lowered and the
// buttons updated before done runs, so done can start more work, such as a refresh, or open a
// message box.
void CFileManagerDlg::RunOnLink(std::function<int()> work, std::function<void(int)> done)
{
    ++pending_;
    SetBusyButtons();
    std::weak_ptr<bool> alive = alive_;
    link_.Executor().Run(TaskKind::Short, std::move(work), [this, alive, done = std::move(done)](int result) {
        if (alive.expired())
            return;
        --pending_;
        SetBusyButtons();
        if (done)
            done(result);
    });
}

// Runs next at once when connected, otherwise only after a successful connection. Callers must
// therefore not rely on next having run when this returns, and next is dropped if connecting fails
// or the dialog is gone.
void CFileManagerDlg::WithLink(std::function<void()> next)
{
    MachineConnection& connection = link_.Connection();
    if (connection.IsControllerConnected()) {
        next();
        return;
    }
    ++pending_;
    SetBusyButtons();
    std::weak_ptr<bool> alive = alive_;
    link_.Executor().Run(TaskKind::Long, [&connection] { return connection.AutoConnectController(); },
                         [this, alive, &connection, next = std::move(next)](const ConnectResult& result) {
                             if (alive.expired())
                                 return;
                             --pending_;
                             SetBusyButtons();
                             ShowConnectMessages(this, result);
                             // A rejected model leaves no link: the same as none found.
                             if (!connection.IsControllerConnected()) {
                                 Message("ConnectFailed");
                                 return;
                             }
                             next();
                         });
}

// Starts a new listing from an empty table. The old one is stopped and released first, and each
// run gets its own ProgramListing, so rows from an earlier run cannot mix with the new ones.
void CFileManagerDlg::RefreshFileList()
{
    if (listing_)
        listing_->Stop();
    listing_.reset();
    ClearList();
    MachineConnection& connection = link_.Connection();
    if (!connection.IsControllerConnected()) {
        SetBusyButtons();
        return;
    }
    auto listing = std::make_shared<ProgramListing>();
    listing_ = listing;
    std::weak_ptr<bool> alive = alive_;
    link_.Executor().Run(
        TaskKind::Long,
        [listing, &connection] {
            // A listing stopped while it was still waiting in the queue makes no controller call;
            // it is only marked as finished.
            if (!listing->Stopped())
                return ListProgramFiles(connection.Handle(), *listing);
            listing->Finish(0);
            return 0;
        },
        [this, alive, listing](int) {
            // Collects the last rows without waiting for the next timer tick. The comparison keeps
            // the callback of a replaced listing from acting on the newer one.
            if (!alive.expired() && listing_ == listing)
                TakeListing();
        });
    listingTimer_.start();
    SetBusyButtons();
}

// Moves the rows that have arrived since the last call into the table. Both the timer and the
// final callback come here, so it may run once more after the listing is released; it then only
// stops the timer.
void CFileManagerDlg::TakeListing()
{
    if (!listing_) {
        listingTimer_.stop();
        return;
    }
    ProgramListing::Piece piece = listing_->Take();
    currentKnown_ = piece.currentKnown;
    current_ = piece.current;
    if (!piece.rows.empty()) {
        // New rows go below those already shown: with 20 in the table and 5 arriving, they take
        // indexes 20 to 24 and are numbered 21 to 25.
        int row = list_->rowCount();
        list_->setRowCount(row + static_cast<int>(piece.rows.size()));
        for (const ProgramFileRow& file : piece.rows)
            SetRow(row++, file.name, file.size, currentKnown_ && SameNameIgnoringCase(file.name, current_));
        ShowCount();
    }
    if (piece.done) {
        listing_.reset();
        listingTimer_.stop();
        // A failed listing also removes the rows already shown, so a partial list is not taken for
        // the full one.
        if (piece.result != 0)
            ClearList();
        SetBusyButtons();
    }
}

void CFileManagerDlg::SetRow(int row, const std::string& name, std::int32_t size, bool current)
{
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    // The name's original bytes are kept on the number cell, because the shown name may have been
    // converted. SelectedName and IsListed read them from column 0.
    number->setData(Qt::UserRole, QByteArray::fromStdString(name));
    list_->setItem(row, 0, number);
    list_->setItem(row, 1, new QTableWidgetItem(ShownControllerName(name)));
    list_->setItem(row, 2, new QTableWidgetItem(QString::number(size)));
    if (current)
        list_->selectRow(row);
}

void CFileManagerDlg::ShowCount()
{
    // Puts the row count in place of "%d" in the translated text: with 12 rows, "Files: %d"
    // becomes "Files: 12".
    count_->setText(DialogText("FileCount").replace(QStringLiteral("%d"), QString::number(list_->rowCount())));
}

void CFileManagerDlg::ClearList()
{
    list_->clearSelection();
    list_->setRowCount(0);
    ShowCount();
}

// Returns the stored bytes of the topmost selected row, or an empty string when there is no
// selection, which callers use as their test.
std::string CFileManagerDlg::SelectedName() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    int first = rows.front().row();
    for (const QModelIndex& index : rows)
        first = std::min(first, index.row());
    return list_->item(first, 0)->data(Qt::UserRole).toByteArray().toStdString();
}

// Compares the stored bytes, not the shown text, and covers only rows that have reached the table.
bool CFileManagerDlg::IsListed(const std::string& name) const
{
    for (int row = 0; row < list_->rowCount(); ++row)
        if (SameNameIgnoringCase(list_->item(row, 0)->data(Qt::UserRole).toByteArray().toStdString(), name))
            return true;
    return false;
}

void CFileManagerDlg::SetBusyButtons()
{
    const bool busy = Busy();
    for (const Command& command : kCommands)
        if (auto* button = Control<QPushButton>(command.id))
            button->setEnabled(!busy);
}

void CFileManagerDlg::Message(const char* key)
{
    std::string text;
    Table().GetControlText(key, text);
    std::string title;
    Table().GetInfoText("SoftTitle", title);
    qm::ui::ShowInfo(this, QString::fromStdString(text), QString::fromStdString(title));
}

bool CFileManagerDlg::Confirm(const char* key)
{
    std::string text;
    Table().GetControlText(key, text);
    std::string title;
    Table().GetInfoText("SoftTitle", title);
    qm::ui::MessageRequest request;
    request.parent = this;
    request.text = QString::fromStdString(text);
    request.caption = QString::fromStdString(title);
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    // No is the default, so pressing Enter by habit does not confirm. Any answer other than Yes
    // counts as a refusal.
    request.defaultButton = QMessageBox::No;
    return qm::ui::ShowMessage(request) == QMessageBox::Yes;
}

std::optional<std::string> CFileManagerDlg::AskName(const std::string& initial)
{
    return services_.askName(this, initial);
}

void OpenFileManager(QWidget* parent, MachineLink& link, JobStarter& starter)
{
    // The dialog keeps references to link and starter, so both must last until exec returns.
    CFileManagerDlg dialog(link, starter, parent);
    dialog.exec();
}

} // namespace machine
