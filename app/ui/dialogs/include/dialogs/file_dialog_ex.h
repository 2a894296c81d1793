// CFileDialogEx: the open dialog of File Open and Import. A file dialog with
// the panel "dlg179" below its controls: the check box "id1021" ("Preview",
// remembered in IfPreview on every close) and the preview pane "id1108".
//
// A selected file is previewed on one loader thread after a 150 ms pause; the
// latest selection wins and the dialog never waits for a load, except when
// it closes. After OK, TakeChoice() gives the chosen path and, when the
// previewed file is that path and the box is on, the preview's shapes, which
// then belong to the caller; other preview shapes are deleted.
//
// Only the panel is translated; the file dialog's own texts are Qt's.
#pragma once

#include "document/document_ui.h"
#include "language/language_table.h"
#include "preview/preview_load.h"
#include "preview/preview_worker.h"

#include <QFileDialog>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;

namespace qm::ui {

class CPreviewWnd;

class CFileDialogEx : public QFileDialog {
public:
    CFileDialogEx(const std::string& filter, std::int32_t& ifPreview, QWidget* parent = nullptr,
                  const CLanguageTable* table = &g_LanguageTable, PreviewReaders readers = DefaultPreviewReaders());
    ~CFileDialogEx() override;

    // After OK: the chosen file with the preview shapes that belong to it.
    std::optional<ImportChoice> TakeChoice();

    CPreviewWnd& Pane() const { return *pane_; }
    QCheckBox& PreviewBox() const { return *box_; }
    // The file the pane's shapes came from (empty when it holds none).
    std::filesystem::path PreviewPath() const;
    bool HasPreviewShapes() const { return preview_ != nullptr; }
    // Waits for a running load and shows its result (tests, closing).
    void FinishPreview();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnFileNameChange();
    void OnPreviewClicked();
    void Load(const std::filesystem::path& path);
    void Show(std::uint64_t generation, std::shared_ptr<PreviewResult> result, QImage picture);
    void DropPreview();

    // The hooks of the platform dialog only ran command-update handlers,
    // which this dialog has none of, so there are none here.
    std::int32_t& ifPreview_;
    const CLanguageTable* table_;
    PreviewReaders readers_;
    QWidget* panel_ = nullptr;
    QCheckBox* box_ = nullptr;
    CPreviewWnd* pane_ = nullptr;
    QTimer debounce_;
    bool translated_ = false;
    QString current_;
    std::filesystem::path path_;
    std::unique_ptr<PreviewResult> preview_;
    std::atomic<int> paneWidth_{0};
    std::atomic<int> paneHeight_{0};
    std::unique_ptr<PreviewWorker> worker_;
};

// File Open's and Import's dialog: runs it and gives the choice, or nothing
// when it was cancelled.
std::optional<ImportChoice> ChooseFileWithPreview(const std::string& filter, std::int32_t& ifPreview,
                                                  QWidget* parent = nullptr);

} // namespace qm::ui
