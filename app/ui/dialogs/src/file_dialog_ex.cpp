/*
 * A file-open dialog with a preview panel below the file list. A selection change restarts a
 * timer; when it fires, the path is stored and, with the box checked, a worker loads the file and
 * renders it away from the GUI thread. The result is posted back to Show, which takes it only if
 * generation and path still match. Closing the dialog settles the worker first, after which
 * TakeChoice can hand over the loaded shapes along with the path.
 */
#include "dialogs/file_dialog_ex.h"

#include "dialogs/preview_wnd.h"
#include "preview/file_filter.h"
#include "qtkit/widget_translation.h"
#include "shape/shape_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>


namespace qm::ui {
namespace {

// Each selection change restarts this wait, so moving quickly through the list loads only a file
// on which the selection rests for 150 ms.
constexpr int kDebounceMs = 150;

QStringList NameFilters(const std::string& filter)
{
    QStringList filters;
    for (const std::string& f : ConvertFileFilter(filter))
        filters << QString::fromStdString(f);
    return filters;
}

} // namespace

// ifPreview is kept by reference, read on the first show and written in done(), so the caller's
// variable must outlive the dialog. A null table selects the global one.
CFileDialogEx::CFileDialogEx(const std::string& filter, std::int32_t& ifPreview, QWidget* parent,
                             const CLanguageTable* table, PreviewReaders readers)
    : QFileDialog(parent), ifPreview_(ifPreview), table_(table != nullptr ? table : &g_LanguageTable),
      readers_(std::move(readers))
{
    // The panel is added to the dialog's own layout, which works only with Qt's widget dialog, not
    // a native one.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = NameFilters(filter);
    if (!filters.isEmpty())
        setNameFilters(filters);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("dlg179"));
    MarkTranslatedUnit(*panel_);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    box_ = new QCheckBox(QStringLiteral("Preview"), panel_);
    box_->setObjectName(QStringLiteral("id1021"));
    pane_ = new CPreviewWnd(panel_);
    pane_->setObjectName(QStringLiteral("id1108"));
    pane_->setMinimumSize(300, 200);
    column->addWidget(box_);
    column->addWidget(pane_, 1);
    // The row after the last existing one, across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel_, grid->rowCount(), 0, 1, grid->columnCount());

    debounce_.setSingleShot(true);
    debounce_.setInterval(kDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { OnFileNameChange(); });
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        current_ = path;
        debounce_.start();
    });
    connect(box_, &QCheckBox::clicked, this, [this] { OnPreviewClicked(); });

    // Created last because its callback uses the pane size and the dialog. The readers are copied
    // into the load function, so the loader does not reach into the dialog for them.
    worker_ = std::make_unique<PreviewWorker>(
        [readers = readers_](const std::filesystem::path& path) { return LoadPreview(path, readers); },
        [this](std::uint64_t generation, PreviewResult result, const PreviewWorker::StopRender& stopRender) {
            // On the loader: draw once, then hand the result to the GUI thread.
            auto shared = std::make_shared<PreviewResult>(std::move(result));
            QImage picture;
            if (shared->shapes)
                picture = RenderPreview(shared->shapes->List(), shared->bounds,
                                        QSize(paneWidth_.load(), paneHeight_.load()), stopRender);
            // Queued on this object, so Show runs in the GUI thread and a pending call is dropped
            // if the dialog is destroyed. The shared pointer carries the result without copying
            // the shapes.
            QMetaObject::invokeMethod(
                this, [this, generation, shared, picture] { Show(generation, shared, picture); }, Qt::QueuedConnection);
        });
}

CFileDialogEx::~CFileDialogEx()
{
    // The worker's callback uses this dialog, so the worker goes before the members it touches.
    worker_.reset();
    preview_.reset();
}

void CFileDialogEx::showEvent(QShowEvent* event)
{
    // First show only: showing the dialog again keeps the state the user left in the box.
    if (!translated_) {
        translated_ = true;
        TranslateWidget(*table_, *panel_);
        path_.clear();
        // setChecked() emits no clicked signal, so OnPreviewClicked does not run here.
        box_->setChecked(ifPreview_ != 0);
    }
    QFileDialog::showEvent(event);
}

void CFileDialogEx::DropPreview()
{
    worker_->Cancel();
    preview_.reset();
    pane_->SetPicture({});
    pane_->SetValid(false);
}

void CFileDialogEx::OnFileNameChange()
{
    // Set before Load, because Show compares each result with it. The old preview is dropped even
    // when the box is unchecked, so a stored preview never belongs to an earlier selection.
    path_ = std::filesystem::path(current_.toStdString());
    DropPreview();
    if (box_->isChecked() && IsPreviewableEntry(path_))
        Load(path_);
}

// Unchecking only hides the picture and keeps preview_, so checking again shows it without a new
// load. If nothing is loaded yet, a load starts and Show makes the pane valid later.
void CFileDialogEx::OnPreviewClicked()
{
    pane_->SetValid(false);
    if (!box_->isChecked())
        return;
    if (preview_ == nullptr) {
        if (IsPreviewableEntry(path_))
            Load(path_);
        return;
    }
    pane_->SetValid(true);
}

void CFileDialogEx::Load(const std::filesystem::path& path)
{
    // The loader cannot ask a widget for its size, so the size is stored before the request.
    // Resizing the pane afterwards does not render again.
    paneWidth_ = pane_->width();
    paneHeight_ = pane_->height();
    worker_->Request(path);
}

void CFileDialogEx::Show(std::uint64_t generation, std::shared_ptr<PreviewResult> result, QImage picture)
{
    // A result can arrive after the selection has moved on; a mismatch in generation or path, or a
    // load without shapes, leaves the pane as it is.
    if (generation != worker_->Generation() || result->path != path_ || !result->shapes)
        return;
    preview_ = std::make_unique<PreviewResult>(std::move(*result));
    pane_->SetPicture(std::move(picture));
    // The box may have been unchecked during the load: the preview is then kept but not shown.
    pane_->SetValid(box_->isChecked());
}

void CFileDialogEx::FinishPreview()
{
    // Once the worker is idle its result may still be waiting as a posted event. Delivering it
    // afterwards makes Show run before this returns; in the other order it could stay in the
    // queue.
    worker_->WaitIdle();
    QApplication::sendPostedEvents(this);
}

std::filesystem::path CFileDialogEx::PreviewPath() const
{
    return preview_ ? preview_->path : std::filesystem::path();
}

void CFileDialogEx::done(int result)
{
    // Stops a selection change still waiting from starting a load during closing.
    debounce_.stop();
    // Closing never waits for a picture: a running render gives up, and a
    // load whose shapes are not wanted is dropped.
    if (result != QDialog::Accepted || !box_->isChecked())
        worker_->Cancel();
    else
        worker_->AbandonRender();
    if (worker_->Generation() != 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Must come before preview_ is judged below, so that shapes arriving late can still be
        // stored by Show.
        FinishPreview();
        QApplication::restoreOverrideCursor();
    }
    // Written on cancel as well, so the choice of the box outlives a cancelled dialog.
    ifPreview_ = box_->isChecked() ? 1 : 0;
    if (result != QDialog::Accepted || ifPreview_ == 0)
        preview_.reset();
    QFileDialog::done(result);
}

std::optional<ImportChoice> CFileDialogEx::TakeChoice()
{
    if (this->result() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    ImportChoice choice;
    choice.path = selectedFiles().first().toStdString();
    // Accepting before the timer fires can leave a preview of the previous file; the paths then
    // differ and only the path is returned. Release() gives the shapes away, so a second call
    // returns the path without them.
    if (preview_ && preview_->shapes && preview_->path == choice.path) {
        choice.previewPath = preview_->path;
        choice.previewShapes = preview_->shapes->Release();
    }
    preview_.reset();
    return choice;
}

std::optional<ImportChoice> ChooseFileWithPreview(const std::string& filter, std::int32_t& ifPreview, QWidget* parent)
{
    CFileDialogEx dialog(filter, ifPreview, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.TakeChoice();
}

} // namespace qm::ui
