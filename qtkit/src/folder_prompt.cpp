/*
 * Asks for a folder through one process-wide handler, or through Qt's directory dialog when none
 * is installed. FolderPromptRecorder installs itself as that handler for its lifetime.
 */
#include "qtkit/folder_prompt.h"

#include <QFileDialog>

#include <utility>

namespace qm::ui {

namespace {

FolderHandler& Handler()
{
    static FolderHandler handler;
    return handler;
}

} // namespace

std::optional<QString> PromptFolder(const FolderRequest& request)
{
    if (Handler())
        return Handler()(request);
    const QString folder = QFileDialog::getExistingDirectory(request.parent, request.title, request.initialFolder,
                                                             QFileDialog::ShowDirsOnly);
    // getExistingDirectory returns an empty string on Cancel.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

void SetFolderHandler(FolderHandler handler) { Handler() = std::move(handler); }

FolderPromptRecorder::FolderPromptRecorder()
{
    // The handler captures this, which is why the recorder cannot be copied and its destructor
    // must uninstall it.
    SetFolderHandler([this](const FolderRequest& request) -> std::optional<QString> {
        requests_.push_back(request);
        if (answers_.empty())
            return std::nullopt;
        const Answer answer = answers_.front();
        answers_.erase(answers_.begin());
        if (!answer.picked)
            return std::nullopt;
        return answer.folder;
    });
}

FolderPromptRecorder::~FolderPromptRecorder() { SetFolderHandler({}); }

} // namespace qm::ui
