// The text of a service tool's log pane: line feeds become CR LF, and a
// text over 10000 characters (UTF-16 units) is emptied before the next
// append, so it never holds more than that plus one appended text.
#pragma once

#include <QString>

namespace qm::tools {

inline constexpr qsizetype kLogLimit = 10000;

class LogText {
public:
    // True when the text was emptied first.
    bool Append(const QString& text);
    const QString& Text() const { return text_; }

private:
    QString text_;
};

} // namespace qm::tools
