/*
 * Sets the number format, the font and Qt's own translation for the program. SetUpLanguage can be
 * called repeatedly because the installed translator is a named child of the application, which
 * the next call finds and removes.
 */
#include "qtkit/program_locale.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace qm::ui {

namespace {

constexpr const char* kTranslatorName = "qmQtTranslation";
constexpr int kLanguageEnglish = 2;
constexpr int kLanguageOther = 3;

void RemoveQtTranslation(QApplication& app)
{
    if (auto* old = app.findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly)) {
        QApplication::removeTranslator(old);
        delete old;
    }
}

} // namespace

void SetProgramLocale()
{
    QLocale::setDefault(QLocale::c());
    // On Unix the QApplication constructor adopts the environment's C locale, so this has to run
    // after it to last.
    std::setlocale(LC_NUMERIC, "C");
}

QString SetUpLanguage(QApplication& app, int language)
{
    RemoveQtTranslation(app);
    const bool chinese = language != kLanguageEnglish && language != kLanguageOther;
    const QString family = chinese ? QStringLiteral("WenQuanYi Micro Hei") : QStringLiteral("DejaVu Sans");
    QFont font = QApplication::font();
    font.setFamilies({family});
    QApplication::setFont(font);
    if (chinese) {
        auto* translator = new QTranslator(&app);
        // RemoveQtTranslation searches for this name; without it old translators would pile up.
        translator->setObjectName(kTranslatorName);
        if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
    return family;
}

} // namespace qm::ui
