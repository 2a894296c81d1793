/*
 * Carries out New, Open, Save and Save As for one project document, with the file dialogs, error
 * boxes and recent-file list around them. New and Open first pass through SaveModified, which can
 * stop them before the drawing is replaced. Both ways of saving end in DoSave, and every way of
 * opening ends in OpenDocumentFile. The dialogs are held as replaceable functions, and Changed
 * tells a registered listener that the title or the recent list may differ.
 */
#include "frame/doc_framework.h"

#include "dialogs/file_dialog_ex.h"
#include "frame/ui_text.h"
#include "qtkit/message_box.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"

#include <QFileDialog>
#include <QFileInfo>

#include <system_error>

namespace {

// Asks the file system, so two spellings of one file, or a link to it, count as the same. An empty
// path or an error, such as a missing file, counts as different.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

QString ProjectFilter()
{
    return DialogText("ProjectFile") + QStringLiteral(" (*.xj)");
}

// The open dialog's form of the same filter.
QString ProjectOpenFilter()
{
    return DialogText("ProjectFile") + QStringLiteral("|*.xj|");
}

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

} // namespace

FileDialogs PlainFileDialogs()
{
    FileDialogs dialogs;
    dialogs.chooseOpen = [](QWidget* parent, const QString& filter) {
        std::optional<ImportChoice> choice =
            qm::ui::ChooseFileWithPreview(filter.toStdString(), g_SoftConfig.IfPreview, parent);
        // An empty string stands for a cancelled dialog, as it does with QFileDialog.
        if (!choice)
            return QString();
        // Opening reads the project itself; the preview's shapes are not used.
        if (choice->previewShapes != nullptr) {
            // The preview list is ours to free: its shapes are deleted first, then the list
            // itself.
            choice->previewShapes->DeleteAll();
            delete choice->previewShapes;
        }
        return QString::fromStdString(choice->path.string());
    };
    dialogs.chooseSave = [](QWidget* parent, const QString& filter, const QString& suggestion) {
        return QFileDialog::getSaveFileName(parent, QString(), suggestion, filter);
    };
    return dialogs;
}

DocFramework::DocFramework(CTesselDoc& doc, RecentFileList& recent)
    : doc_(doc), recent_(recent), dialogs_(PlainFileDialogs())
{
}

void DocFramework::Changed()
{
    if (changed_)
        changed_();
}

// False means that the user stopped at the save prompt or that the document could not be reset.
// The listener is told in the second case too.
bool DocFramework::OnFileNew()
{
    if (!SaveModified())
        return false;
    const bool ok = doc_.OnNewDocument();
    Changed();
    return ok;
}

bool DocFramework::OnFileOpen()
{
    // The file is chosen before the save prompt, which comes in OpenDocumentFile, so cancelling
    // here asks nothing about unsaved changes.
    const QString chosen = dialogs_.chooseOpen ? dialogs_.chooseOpen(window_, ProjectOpenFilter()) : QString();
    if (chosen.isEmpty())
        return false;
    return OpenDocumentFile(chosen.toStdString());
}

bool DocFramework::OpenDocumentFile(const std::filesystem::path& path)
{
    // Opening the file that is already open succeeds without reading it again, so unsaved edits
    // stay and no prompt appears. An untitled document has an empty path and never matches.
    if (SameFile(path, doc_.GetPathName()))
        return true;
    if (!SaveModified())
        return false;
    if (!doc_.OnOpenDocument(path)) {
        recent_.Remove(path.string());
        ShowError(window_, ControlText("FileOpenFailed") + QStringLiteral("\n") + PathText(path) +
                               QStringLiteral("\n") + ProjectFileReason(doc_.LastFileResult()));
        Changed();
        return false;
    }
    // Stored as a full path without dot parts, so it does not depend on the current folder:
    // ../b/x.xj opened from /home/a is kept as /home/b/x.xj.
    recent_.Add(std::filesystem::absolute(path).lexically_normal().string());
    Changed();
    return true;
}

bool DocFramework::OnFileSave()
{
    // A document without a path has never been given a name, so Save has to ask for one.
    if (doc_.GetPathName().empty())
        return OnFileSaveAs();
    return DoSave(doc_.GetPathName());
}

bool DocFramework::OnFileSaveAs()
{
    const QString suggestion = doc_.GetPathName().empty() ? InfoText("Untitled") + QStringLiteral(".xj")
                                                          : PathText(doc_.GetPathName());
    QString chosen = dialogs_.chooseSave ? dialogs_.chooseSave(window_, ProjectFilter(), suggestion) : QString();
    if (chosen.isEmpty())
        return false;
    // Only a name without any suffix is completed: plan becomes plan.xj, while plan.txt is passed
    // on as it is.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".xj");
    if (!DoSave(chosen.toStdString()))
        return false;
    recent_.Add(std::filesystem::absolute(doc_.GetPathName()).lexically_normal().string());
    // DoSave has already told the listener, but before the recent list got its new entry.
    Changed();
    return true;
}

bool DocFramework::DoSave(const std::filesystem::path& path)
{
    if (doc_.OnSaveDocument(path)) {
        Changed();
        return true;
    }
    ShowError(window_, ControlText("FileSaveFailed") + QStringLiteral("\n") + PathText(path) + QStringLiteral("\n") +
                           ProjectFileReason(doc_.LastFileResult()));
    return false;
}

// An index past the end is refused. Opening can change the list, so the same index may name
// another file afterwards.
bool DocFramework::OnOpenRecentFile(std::size_t index)
{
    if (index >= recent_.Entries().size())
        return false;
    const std::string path = recent_.Entries()[index];
    return OpenDocumentFile(path);
}

// True means that the caller may go on and replace the drawing, false that it must leave it alone.
bool DocFramework::SaveModified()
{
    if (!doc_.IsModified())
        return true;
    qm::ui::MessageRequest ask;
    ask.parent = window_;
    ask.caption = InfoText("SoftTitle");
    ask.text = ControlText("AskSaveChanges") + QStringLiteral("\n") +
               (doc_.GetPathName().empty() ? InfoText("Untitled") : PathText(doc_.GetPathName()));
    ask.icon = QMessageBox::Question;
    ask.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    ask.defaultButton = QMessageBox::Save;
    switch (qm::ui::ShowMessage(ask)) {
    case QMessageBox::Save:
        // A failed save, or a cancelled Save As for an untitled drawing, also returns false and so
        // stops the caller.
        return OnFileSave();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

QString DocFramework::Title() const
{
    const QString name = doc_.GetPathName().empty() ? InfoText("Untitled")
                                                    : QString::fromStdString(doc_.GetPathName().filename().string());
    return name + QStringLiteral(" - ") + InfoText("SoftTitle");
}

// Statuses tied to a place in the file add the byte offset, and two of them the object number: a
// damaged object 3 at offset 120 gives "Object 3 is damaged (byte 120)". Ok gives an empty text.
QString ProjectFileReason(const ProjectFileResult& result)
{
    const QString at = QStringLiteral(" (byte %1)").arg(result.offset);
    switch (result.status) {
    case ProjectFileStatus::Ok: return {};
    case ProjectFileStatus::WrongExtension: return QStringLiteral("The name does not end in .xj.");
    case ProjectFileStatus::CannotOpen: return QStringLiteral("The file cannot be read.");
    case ProjectFileStatus::CannotWrite: return QStringLiteral("The file cannot be written; an older file is kept.");
    case ProjectFileStatus::TooShort: return QStringLiteral("The file is too short.");
    case ProjectFileStatus::BadVersion: return ControlText("FileVersionErr");
    case ProjectFileStatus::BadObjectCount: return QStringLiteral("The object count is wrong") + at;
    case ProjectFileStatus::BadObjectType:
        return QStringLiteral("Object %1 has an unknown type").arg(result.object) + at;
    case ProjectFileStatus::BadObject: return QStringLiteral("Object %1 is damaged").arg(result.object) + at;
    case ProjectFileStatus::BadLayerSection: return QStringLiteral("The layer records are damaged") + at;
    case ProjectFileStatus::BadLayerCount: return QStringLiteral("The layer count is wrong") + at;
    }
    // Reached only by a status without a case above; leaving out a default lets the compiler warn
    // when one is added.
    return {};
}
