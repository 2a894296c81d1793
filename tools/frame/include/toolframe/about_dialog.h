// The About box of a service tool: the icon, one text and OK.
#pragma once

#include <QDialog>

namespace qm::tools {

class AboutDialog : public QDialog {
public:
    AboutDialog(QWidget* parent, const QString& caption, const QString& text);
};

} // namespace qm::tools
