/*
 * Finds a dialog's controls by their object name, "id" and the number, and reads them or sends
 * them input through QTest. Setting, clicking and choosing do nothing when the control is missing
 * or of another kind, so a test has to check the effect.
 */
#include "dialog_testing/dialog_driver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fstream>

namespace qm::ui {

QWidget* DialogDriver::Find(int id) const
{
    return dialog_.findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

QString DialogDriver::Text(int id) const
{
    QWidget* widget = Find(id);
    // qobject_cast gives null for a null widget, so an unknown id falls through to the empty
    // string.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return {};
}

void DialogDriver::SetText(int id, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(Find(id)))
        edit->setText(text);
}

void DialogDriver::Click(int id)
{
    if (QWidget* widget = Find(id))
        QTest::mouseClick(widget, Qt::LeftButton);
}

void DialogDriver::Choose(int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(Find(id));
    if (combo == nullptr || index < 0 || index >= combo->count())
        return;
    combo->setFocus();
    // Home makes the start known, then Down is pressed index times. A listener to activated also
    // sees the entries passed on the way.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Falls back from the control to the dialog's focus widget and then to the dialog; a negative id
// skips the search.
QWidget* DialogDriver::Target(int id) const
{
    if (id >= 0)
        if (QWidget* widget = Find(id))
            return widget;
    if (QWidget* focus = dialog_.focusWidget())
        return focus;
    return &dialog_;
}

void DialogDriver::PressEnter(int id)
{
    QWidget* target = Target(id);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
}

void DialogDriver::PressEscape()
{
    QTest::keyClick(Target(-1), Qt::Key_Escape);
}

bool WriteMarkedLanguageFile(const std::string& path, const std::vector<std::string>& keys)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const char* section : {"[Dialog]\n", "[Control]\n"}) {
        out << section;
        for (const std::string& key : keys)
            out << key << "=T:" << key << '\n';
    }
    // Flushing brings a failed write to light before the result is taken.
    return static_cast<bool>(out.flush());
}

} // namespace qm::ui
