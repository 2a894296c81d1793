// The Qt form of the language table's windows (LanguageWindow): which text
// of a widget is its window text, and which widgets are translated with it.
//
// Window text: a top-level widget's title, QLabel::text,
// QAbstractButton::text and QGroupBox::title; other widgets (edits, spin
// boxes, lists) have none. Translating a widget covers every descendant,
// also those inside group boxes, except a descendant that is a translated
// unit of its own (a page or child dialog that translates itself, see
// MarkTranslatedUnit) and everything inside it.
#pragma once

#include "language/language_table.h"

class QWidget;

namespace qm::ui {

class WidgetLanguageWindow final : public LanguageWindow {
public:
    explicit WidgetLanguageWindow(QWidget& widget) : widget_(widget) {}

    std::string WindowText() const override;
    void SetWindowText(const std::string& text) override;
    void ForEachChild(const std::function<void(LanguageWindow&)>& visit) override;

private:
    QWidget& widget_;
};

// Marks the widget as translating itself; an enclosing translation skips it.
void MarkTranslatedUnit(QWidget& widget);
bool IsTranslatedUnit(const QWidget& widget);

// CLanguageTable::TranslateWindow on the widget.
void TranslateWidget(const CLanguageTable& table, QWidget& widget);

} // namespace qm::ui
