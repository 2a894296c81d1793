// Language texts of g_LanguageTable as QString; a miss gives the key.
#pragma once

#include <QString>

class QWidget;

QString MenuText(const char* key);
QString InfoText(const char* key);
QString ControlText(const char* key);
QString DialogText(const char* key);

// An error box with the program's title as caption, through the message seam.
void ShowError(QWidget* parent, const QString& text);
