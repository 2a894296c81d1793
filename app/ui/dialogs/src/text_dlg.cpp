/*
 * Edits a text's font, height, spacing and content. The constructor builds the form from kFields,
 * OnInitDialog fills it from the settings, and accept reads the fields back and stores them once
 * all have passed, so a refused value leaves the settings as they were. Line breaks are a plain
 * newline in the edit field and a carriage return with newline in the settings; ShownText and
 * ReadText convert between them.
 */
#include "dialogs/text_dlg.h"

#include "qtkit/message_box.h"
#include "settings/settings_globals.h"

#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qm::ui {
namespace {

// The fields in their order on the form, with the keys of their labels.
struct FieldRow {
    int id;
    const char* labelKey;
};
constexpr FieldRow kFields[] = {
    {CTextDlg::kFont, "Font"},
    {CTextDlg::kHeight, "FontHeight"},
    {CTextDlg::kText, "TextContent"},
    {CTextDlg::kSpace, "FontSpace"},
};

QString ShownText(const std::string& stored)
{
    QString text = QString::fromStdString(stored);
    // The pairs go first: replacing single carriage returns first would turn one stored break into
    // two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QLocale CollationLocale() { return QLocale(g_SysConfig.Language == 1 ? QLocale::Chinese : QLocale::English); }

} // namespace

CTextDlg::CTextDlg(TextSettings& settings, std::vector<std::string> families, QWidget* parent,
                   const CLanguageTable* table)
    : KeyedDialog(191, "TextTitle", parent, table), settings_(settings), families_(std::move(families))
{
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    // Widgets are created in row order, which is also Qt's default tab order.
    for (int row = 0; row < static_cast<int>(std::size(kFields)); ++row) {
        const FieldRow& field = kFields[row];
        QWidget* widget = nullptr;
        if (field.id == kFont) {
            fonts_ = new QComboBox(this);
            fonts_->setEditable(false);
            widget = fonts_;
        } else if (field.id == kText) {
            text_ = new QPlainTextEdit(this);
            text_->setTabChangesFocus(true);
            text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // The edit field would take Enter as a line break; the filter sees the key before it
            // does.
            text_->installEventFilter(this);
            widget = text_;
        } else {
            widget = MakeEdit(field.id);
        }
        SetControlId(*widget, field.id);
        QLabel* label = MakeLabel(field.labelKey);
        label->setBuddy(widget);
        grid->addWidget(label, row, 0, field.id == kText ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(widget, row, 1);
    }
    grid->setColumnStretch(1, 1);
    fonts_->setMinimumWidth(220);
    text_->setMinimumHeight(90);

    QPushButton* ok = MakeButton(1, "Ok");
    QPushButton* cancel = MakeButton(2, "Cancel");
    connect(ok, &QPushButton::clicked, this, &CTextDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CTextDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    SetDefaultButton(1);
}

void CTextDlg::FillFonts()
{
    QStringList names;
    for (const std::string& family : families_) {
        const QString name = QString::fromStdString(family);
        if (!names.contains(name))
            names.push_back(name);
    }
    QCollator collator(CollationLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Duplicates are dropped by exact match, so names that differ just in case both stay. They
    // compare equal here, and the stable sort keeps them in the order given.
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    fonts_->clear();
    fonts_->addItems(names);
    // The first font is the fallback when the stored name is not in the list; accepting then
    // stores that font. MatchFixedString ignores case.
    fonts_->setCurrentIndex(0);
    const int chosen = fonts_->findText(QString::fromStdString(settings_.fontName), Qt::MatchFixedString);
    if (chosen >= 0)
        fonts_->setCurrentIndex(chosen);
}

void CTextDlg::OnInitDialog()
{
    FillFonts();
    // Stored values below the limits are raised to them, so the fields start within the lower
    // bounds that accept checks. With height 10, a stored spacing of -8 is shown as -5.
    const double height = std::max(static_cast<double>(settings_.fontHeight), 1.0);
    SetNumber(kHeight, height, 1);
    SetNumber(kSpace, std::max(-height * 0.5, static_cast<double>(settings_.fontSpace)), 1);
    text_->setPlainText(ShownText(settings_.content));
}

// Enter accepts the dialog and Ctrl+Enter breaks the line. Returning true keeps the key from the
// edit field, which would otherwise insert a break of its own.
bool CTextDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                text_->insertPlainText(QStringLiteral("\n"));
            else
                accept();
            return true;
        }
    }
    return KeyedDialog::eventFilter(watched, event);
}

std::optional<std::string> CTextDlg::ReadText()
{
    QString text = text_->toPlainText().normalized(QString::NormalizationForm_C);
    // All breaks become a single newline before they are expanded; expanding directly would double
    // the carriage return of an existing pair. The limit applies to the expanded text in UTF-16
    // units, so two letters on two lines count as 4.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (static_cast<std::size_t>(text.size()) <= kTextMaxUnits)
        return text.toStdString();
    MessageRequest request;
    request.parent = this;
    request.text = DialogText("TextTooLong");
    request.caption = windowTitle();
    request.icon = QMessageBox::Warning;
    ShowMessage(request);
    text_->setFocus();
    return std::nullopt;
}

void CTextDlg::accept()
{
    const std::optional<float> height = ReadFloat(kHeight, "FontHeight", 1.0f, kMaxHeight);
    if (!height)
        return;
    // The height is read first because it sets the range of the spacing: height 10 allows nothing
    // below -5.
    const std::optional<float> space =
        ReadFloat(kSpace, "FontSpace", -*height * 0.5f, *height * kMaxSpaceHeights);
    if (!space)
        return;
    std::optional<std::string> text = ReadText();
    if (!text)
        return;
    settings_.fontHeight = *height;
    settings_.fontSpace = *space;
    settings_.content = std::move(*text);
    // With no fonts to choose from, the stored name is kept.
    if (fonts_->count() > 0)
        settings_.fontName = fonts_->currentText().toStdString();
    KeyedDialog::accept();
}

} // namespace qm::ui
