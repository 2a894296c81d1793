/*
 * Asks for a folder through qm::ui::PromptFolder and stores the answer; an empty answer is stored
 * too, but reported as false.
 */
#include "setup_ui/folder_browser.h"

#include "qtkit/folder_prompt.h"

CFolderBrowser::CFolderBrowser(QWidget* owner, QString title, QString initialFolder)
    : owner_(owner), title_(std::move(title)), initialFolder_(std::move(initialFolder))
{
}

bool CFolderBrowser::Browse()
{
    const std::optional<QString> folder = qm::ui::PromptFolder({owner_, title_, initialFolder_});
    if (!folder)
        return false;
    path_ = *folder;
    return !path_.isEmpty();
}
