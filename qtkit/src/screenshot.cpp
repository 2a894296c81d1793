/*
 * Saves a picture of a widget as a PNG file in a folder that is created on demand, overwriting an
 * earlier picture of the same name.
 */
#include "qtkit/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace qm::ui {

QString ScreenshotFolder()
{
    QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString path = QDir(ScreenshotFolder()).filePath(name + QStringLiteral(".png"));
    const QPixmap picture = widget.grab();
    // A widget of zero size gives a null pixmap, reported like a failed save.
    if (picture.isNull() || !picture.save(path, "PNG"))
        return {};
    return path;
}

} // namespace qm::ui
