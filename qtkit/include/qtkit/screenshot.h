// Screenshots of windows for tests: PNG files in the build tree, for a
// reviewer to look at.
#pragma once

#include <QString>

class QWidget;

namespace qm::ui {

// The folder QM_SCREENSHOT_DIR names (the test build sets it), else
// "screenshots" in the working folder; made when missing.
QString ScreenshotFolder();

// Grabs the widget into "<folder>/<name>.png"; the file's path, or an empty
// text when it could not be written.
QString SaveScreenshot(QWidget& widget, const QString& name);

} // namespace qm::ui
