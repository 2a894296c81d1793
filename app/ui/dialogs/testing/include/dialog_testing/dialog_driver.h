// Drives a dialog in tests by control id, with real input events where the
// signal a dialog listens to depends on them: a click goes through the mouse
// (clicked), a choice through the keyboard (activated), a text through
// setText (textChanged).
#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

namespace qm::ui {

class DialogDriver {
public:
    explicit DialogDriver(QDialog& dialog) : dialog_(dialog) {}

    QWidget* Find(int id) const;
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    void Click(int id);
    void Choose(int id, int index);
    void PressEnter(int id = -1);
    void PressEscape();
    int Result() const { return dialog_.result(); }
    bool Visible() const { return dialog_.isVisible(); }

private:
    QWidget* Target(int id) const;
    QDialog& dialog_;
};

// A language file whose Dialog and Control sections map every key given to
// "T:" + key, written to path; false when it could not be written.
bool WriteMarkedLanguageFile(const std::string& path, const std::vector<std::string>& keys);

} // namespace qm::ui
