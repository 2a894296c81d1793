// The one seam for asking the user for a folder. By default it shows a
// directory-only QFileDialog; a test installs a handler (or a
// FolderPromptRecorder) that records the request and answers at once.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace qm::ui {

struct FolderRequest {
    QWidget* parent = nullptr;
    QString title;
    QString initialFolder;
};

// The chosen folder, or nothing when the user cancelled.
using FolderHandler = std::function<std::optional<QString>(const FolderRequest&)>;

std::optional<QString> PromptFolder(const FolderRequest& request);

// Installs a handler in place of the real dialog; an empty one restores it.
void SetFolderHandler(FolderHandler handler);

// Records every request while it lives and answers each with the next queued
// answer (nothing, as Cancel, when none is queued).
class FolderPromptRecorder {
public:
    FolderPromptRecorder();
    ~FolderPromptRecorder();
    FolderPromptRecorder(const FolderPromptRecorder&) = delete;
    FolderPromptRecorder& operator=(const FolderPromptRecorder&) = delete;

    // A folder to pick; QueueCancel for a Cancel.
    void QueueAnswer(QString folder) { answers_.push_back({true, std::move(folder)}); }
    void QueueCancel() { answers_.push_back({false, {}}); }
    const std::vector<FolderRequest>& Requests() const { return requests_; }

private:
    std::vector<FolderRequest> requests_;
    struct Answer {
        bool picked;
        QString folder;
    };
    std::vector<Answer> answers_;
};

} // namespace qm::ui
