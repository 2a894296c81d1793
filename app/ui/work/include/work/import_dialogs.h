// The Import command's dialogs: a plain open dialog over the command's
// filter, no option dialogs (the stored options apply), and the joining of
// DXF lines run as job 8 behind the wait dialog.
#pragma once

#include "document/document_ui.h"

#include <QString>

class JobStarter;
class QWidget;

// "name|patterns|name|patterns|" as Qt's "name (patterns);;...".
QString QtFileFilter(const std::string& filter);

class QtImportDialogs final : public ImportDialogs {
public:
    QtImportDialogs(QWidget* parent, JobStarter& starter) : parent_(parent), starter_(starter) {}

    std::optional<ImportChoice> ChooseFile(const std::string& filter) override;
    bool AskDstOptions() override { return true; }
    bool AskDxfOptions() override { return true; }
    void AskPltUnit() override {}
    void RunBehindWaitDialog(const std::function<void()>& job) override;

private:
    QWidget* parent_;
    JobStarter& starter_;
};
