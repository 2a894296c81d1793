// The Import command's dialogs: the open dialog with preview over the
// command's filter (the preview's shapes stay here until the document takes
// them, the next choice or the end), the DST, DXF and PLT option dialogs
// over the software settings, and the joining of DXF lines run as job 8
// behind the wait dialog.
#pragma once

#include "document/document_ui.h"

#include <memory>

class JobStarter;
class QWidget;

class QtImportDialogs final : public ImportDialogs {
public:
    QtImportDialogs(QWidget* parent, JobStarter& starter) : parent_(parent), starter_(starter) {}
    ~QtImportDialogs() override;
    QtImportDialogs(const QtImportDialogs&) = delete;
    QtImportDialogs& operator=(const QtImportDialogs&) = delete;

    std::optional<ImportChoice> ChooseFile(const std::string& filter) override;
    bool AskDstOptions() override;
    bool AskDxfOptions() override;
    void AskPltUnit() override;
    void RunBehindWaitDialog(const std::function<void()>& job) override;

private:
    void DropPreview();

    QWidget* parent_;
    std::unique_ptr<CShapeList> preview_;
    JobStarter& starter_;
};
