// CFolderBrowser: asks for a local folder through the folder prompt (a
// directory-only file dialog, which shows the path itself).
#pragma once

#include <QString>

class QWidget;

class CFolderBrowser {
public:
    CFolderBrowser(QWidget* owner, QString title, QString initialFolder = {});

    // True when the user picked a folder; GetFolderPath then gives it.
    // Cancel returns false and keeps the path.
    bool Browse();
    const QString& GetFolderPath() const { return path_; }

private:
    QWidget* owner_;
    QString title_;
    QString initialFolder_;
    QString path_;
};
