/*
 * Lays out an icon beside the given text, with an OK button below that closes the dialog.
 */
#include "toolframe/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace qm::tools {

AboutDialog::AboutDialog(QWidget* parent, const QString& caption, const QString& text) : QDialog(parent)
{
    setObjectName(QStringLiteral("idd100"));
    setWindowTitle(caption);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    // The parent may be null, in which case the style's computer icon stands in for the parent's
    // window icon.
    const QIcon picture = parent != nullptr ? parent->windowIcon() : style()->standardIcon(QStyle::SP_ComputerIcon);
    icon->setPixmap(picture.pixmap(32, 32));
    row->addWidget(icon);
    // The stretch factor gives extra width to the text, not the icon.
    row->addWidget(new QLabel(text, this), 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace qm::tools
