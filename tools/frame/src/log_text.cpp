/*
 * Stores log text with CR LF line ends and empties an overfull log before adding to it.
 */
#include "toolframe/log_text.h"

namespace qm::tools {

bool LogText::Append(const QString& text)
{
    QString lines = text;
    // Reducing CR LF first keeps it from becoming CR CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const bool emptied = text_.size() > kLogLimit;
    if (emptied)
        text_.clear();
    text_ += lines;
    return emptied;
}

} // namespace qm::tools
