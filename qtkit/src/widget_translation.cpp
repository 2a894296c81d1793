/*
 * Lets a language table translate a Qt widget tree. TranslateWidget wraps the root widget and
 * hands it to the table, which reads and replaces texts through the wrapper and reaches the
 * widgets below through ForEachChild. That walk goes depth first and leaves out marked units,
 * which are translated by a call of their own.
 */
#include "qtkit/widget_translation.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace qm::ui {

namespace {

constexpr const char* kUnitProperty = "qmTranslatedUnit";

void VisitDescendants(QWidget& parent, const std::function<void(LanguageWindow&)>& visit)
{
    for (QObject* object : parent.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // The test comes before the recursion, so everything below a marked unit is left out too.
        // The root is not tested, so a unit can still be translated by passing it to
        // TranslateWidget itself.
        if (child == nullptr || IsTranslatedUnit(*child))
            continue;
        // The wrapper lives for one turn of the loop, so visit must not keep the reference.
        WidgetLanguageWindow window(*child);
        visit(window);
        VisitDescendants(*child, visit);
    }
}

} // namespace

std::string WidgetLanguageWindow::WindowText() const
{
    // Stays empty for other widgets, such as a line edit, whose content is the user's and not a
    // key.
    QString text;
    if (auto* label = qobject_cast<QLabel*>(&widget_))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget_))
        text = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(&widget_))
        text = group->title();
    else if (widget_.isWindow())
        text = widget_.windowTitle();
    return text.toStdString();
}

void WidgetLanguageWindow::SetWindowText(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (auto* label = qobject_cast<QLabel*>(&widget_))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget_))
        button->setText(value);
    else if (auto* group = qobject_cast<QGroupBox*>(&widget_))
        group->setTitle(value);
    else if (widget_.isWindow())
        widget_.setWindowTitle(value);
}

void WidgetLanguageWindow::ForEachChild(const std::function<void(LanguageWindow&)>& visit)
{
    VisitDescendants(widget_, visit);
}

void MarkTranslatedUnit(QWidget& widget) { widget.setProperty(kUnitProperty, true); }

bool IsTranslatedUnit(const QWidget& widget) { return widget.property(kUnitProperty).toBool(); }

void TranslateWidget(const CLanguageTable& table, QWidget& widget)
{
    WidgetLanguageWindow window(widget);
    table.TranslateWindow(window);
}

} // namespace qm::ui
