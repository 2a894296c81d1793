// The locale and language set-up every desktop program of the suite does
// right after its QApplication exists.
#pragma once

#include <QString>

class QApplication;

namespace qm::ui {

// Qt's default locale becomes C and the C library's LC_NUMERIC "C", so that
// numbers read and print with '.' whatever the environment says.
void SetProgramLocale();

// The UI font and Qt's own texts for the Language setting: 2 (English) and 3
// (other) use "DejaVu Sans" and no Qt translation; any other value is
// Chinese, with "WenQuanYi Micro Hei" and Qt's qtbase_zh_CN translation, so
// standard buttons and file dialogs read Chinese. Calling it again replaces
// the earlier choice. Returns the font family set.
QString SetUpLanguage(QApplication& app, int language);

} // namespace qm::ui
