// The document framework over CTesselDoc: New, Open, Save, Save As, the
// recent files, the save prompt before a drawing is given up, and the
// title "<file name, or "Untitled"> - <SoftTitle>".
//
// A file that cannot be opened is reported with its reason, keeps the
// current drawing and loses its recent-file entry; a failed save is
// reported and leaves the drawing modified.
#pragma once

#include "document/tessel_doc.h"
#include "startup/recent_file_list.h"

#include <QString>

#include <filesystem>
#include <functional>

class QWidget;

// The file dialogs the framework opens; tests replace them.
struct FileDialogs {
    // The chosen path, or empty when cancelled. The open dialog's filter is
    // "name|patterns|", the save dialog's Qt's "name (patterns)".
    std::function<QString(QWidget* parent, const QString& filter)> chooseOpen;
    std::function<QString(QWidget* parent, const QString& filter, const QString& suggestion)> chooseSave;
};

FileDialogs PlainFileDialogs();

class DocFramework {
public:
    DocFramework(CTesselDoc& doc, RecentFileList& recent);

    void SetWindow(QWidget* window) { window_ = window; }
    void SetFileDialogs(FileDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // Called after the title or the recent-file list may have changed.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    CTesselDoc& Document() { return doc_; }
    RecentFileList& Recent() { return recent_; }

    // 57600: the prompt, then an empty drawing.
    bool OnFileNew();
    // 57601: the open dialog, then OpenDocumentFile.
    bool OnFileOpen();
    // The already-open check, the prompt, the file, the recent entry.
    bool OpenDocumentFile(const std::filesystem::path& path);
    // 57603 and 57604.
    bool OnFileSave();
    bool OnFileSaveAs();
    // 57616 + index.
    bool OnOpenRecentFile(std::size_t index);

    // The save prompt for a modified drawing (Save, Discard, Cancel); true
    // when the drawing may be given up.
    bool SaveModified();

    QString Title() const;

private:
    bool DoSave(const std::filesystem::path& path);
    void Changed();

    CTesselDoc& doc_;
    RecentFileList& recent_;
    QWidget* window_ = nullptr;
    FileDialogs dialogs_;
    std::function<void()> changed_;
};

// The reason a project file could not be read or written, for messages.
QString ProjectFileReason(const ProjectFileResult& result);
