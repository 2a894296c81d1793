/*
 * Gives the view its rows and columns, and draws and edits the cells of the list. The model keeps
 * column descriptions and a row count but no cell text; that comes from the list's GetCellInfo,
 * which asks the owner. The delegate paints check box, image, progress bar and text in turn from
 * the same record. Its editor takes the text from the list and writes nothing back to the model.
 */
#include "cell_list_model_p.h"

#include "dialogs/system_colours.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace qm::ui {
namespace {

QRect ToQRect(const CellRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The format can carry other bits, so it is masked first; anything but centre or right falls to
// left.
Qt::Alignment HorizontalAlignment(unsigned format)
{
    switch (format & kFormatAlignMask) {
    case kFormatCenter: return Qt::AlignHCenter;
    case kFormatRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

Qt::Alignment ColumnQtAlignment(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Center: return Qt::AlignHCenter;
    case ColumnAlignment::Right: return Qt::AlignRight;
    case ColumnAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

} // namespace

// Other roles get an empty value; the delegate takes fonts and colours from the owner's record
// instead.
QVariant CellListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::fromStdString(list_.GetCellInfo(index.row(), index.column()).text);
}

QVariant CellListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return Column(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ColumnQtAlignment(Column(section).alignment) | Qt::AlignVCenter);
    return {};
}

// Each valid cell is marked editable because Qt's edit() refuses a cell without that flag.
Qt::ItemFlags CellListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Whether a cell is edited is decided by BeginCellEdit from the owner's
    // record; asking the owner here would ask for the selection in turn.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void CellListModel::AddColumn(const CellColumn& column)
{
    const int at = columnCount();
    // Qt requires this call before the change and the end call after it. With 3 columns present,
    // the new one is announced as 3 to 3.
    beginInsertColumns({}, at, at);
    columns_.push_back(column);
    endInsertColumns();
}

// Rows come and go at the end, so those that remain keep their index. From 5 to 8, rows 5 to 7 are
// inserted; from 8 to 5, the same rows are removed. An equal count signals nothing, so changed
// contents then need Redraw. A negative count becomes 0.
void CellListModel::SetCount(int count)
{
    count = std::max(count, 0);
    if (count > count_) {
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    } else if (count < count_) {
        beginRemoveRows({}, count, count_ - 1);
        count_ = count;
        endRemoveRows();
    }
}

void CellListModel::Redraw(int first, int last)
{
    first = std::max(first, 0);
    // In an empty list this gives -1, so the range is empty and no signal goes out.
    last = std::min(last, count_ - 1);
    if (first <= last && columnCount() > 0)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

// The width can come in negative, because paint moves the left edge in by 2 first; it then counts
// as 0.
QString CellDisplayText(const QString& text, const QFontMetrics& metrics, int width)
{
    return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
}

// Each part fills its background before it draws on it, so the order within a part counts.
// CheckBoxRect, ImageRect and ProgressRect are each asked for a wider area and for an exact one;
// the second answer is used without a test, so they must give it whenever they give the first.
void CellListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CListCellInfo info = list_.GetCellInfo(index.row(), index.column());
    const CellRect cell = list_.CellRectOf(option.rect);
    const ImageListSize images = list_.Images();
    const CellLook look{list_.hasFocus(), list_.IsFocusedCell(index.row(), index.column()), list_.CellNavigation()};
    const QPalette& palette = list_.palette();
    auto fill = [&](const CellRect& r, const CellColour& colour) {
        const QColor q = CellQColor(palette, colour);
        if (q.isValid())
            painter->fillRect(ToQRect(r), q);
    };
    auto background = [&](bool ignoreSelection) { return CellBackgroundColour(info, look, ignoreSelection); };
    painter->save();

    if (const std::optional<CellRect> area = CheckBoxRect(info, cell, false)) {
        fill(*area, background(info.checkBoxKeepsBackground || info.noSelectionColours));
        QStyleOptionButton box;
        box.rect = ToQRect(*CheckBoxRect(info, cell, true));
        box.state = QStyle::State_Enabled | ((info.checkState & kCheckStateChecked) ? QStyle::State_On : QStyle::State_Off);
        list_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, &list_);
    }

    if (const std::optional<CellRect> area = ImageRect(info, cell, images, false)) {
        const CellColour imageBackground = background(info.imageKeepsBackground || info.noSelectionColours);
        fill(*area, imageBackground);
        const CellRect exact = *ImageRect(info, cell, images, true);
        // info.image is used as an index as it stands, so ImageRect must give an area only for an
        // image that is in the list; the count it needs for that comes with `images`.
        const QPixmap& pixmap = list_.ImagePixmaps()[static_cast<size_t>(info.image)];
        painter->drawPixmap(ToQRect(exact), pixmap, QRect(0, 0, exact.Width(), exact.Height()));
        const CellColour blend = background(false);
        if (!info.noSelectionColours && info.selected && info.selectedImageStyle != 0 && !blend.None()) {
            QColor half = CellQColor(palette, blend);
            // An alpha of 128 out of 255 lets about half of the image show through the selection
            // colour.
            half.setAlpha(128);
            painter->fillRect(ToQRect(exact), half);
        }
    }

    const CellRect text = TextRect(info, cell, images);
    const bool ignoreText = info.noSelectionColours;
    const std::optional<CellRect> bar = ProgressRect(info, text, false);
    if (bar) {
        fill(text, background(ignoreText));
        if (info.progressEdge != 0)
            qDrawShadePanel(painter, ToQRect(*bar), palette, true, 1);
        const CellRect inner = *ProgressRect(info, text, true);
        fill(inner, background(true));
        if (info.progressPosition > 0) {
            CellRect filled = inner;
            filled.right = inner.left + static_cast<int>(ProgressFillWidth(inner.Width(), info.progressPosition, info.progressMaximum));
            fill(filled, Resolve(info.progressColour, SysColour::Highlight));
        }
    }

    const QString label = QString::fromStdString(info.text);
    CellRect textArea = bar ? *ProgressRect(info, text, true) : text;
    if (label.isEmpty()) {
        if (!bar)
            fill(text, background(ignoreText));
    } else {
        QFont font = list_.font();
        if (info.bold)
            font.setWeight(QFont::Bold);
        if (info.italic)
            font.setItalic(true);
        // Set before the text is measured, so a bold label is shortened by its own widths and not
        // by those of the plain font.
        painter->setFont(font);
        const int flags = static_cast<int>(HorizontalAlignment(info.textFormat)) | Qt::AlignVCenter | Qt::TextSingleLine;
        if (!bar) {
            fill(text, background(ignoreText));
            textArea.left += 2;
            const QRect r = ToQRect(textArea);
            const CellColour tc = CellTextColour(info, look, ignoreText, false);
            painter->setPen(tc.system ? SystemColour(palette, tc.sys) : ToQColor(tc.rgb));
            painter->drawText(r, flags, CellDisplayText(label, painter->fontMetrics(), r.width()));
        } else {
            const QRect r = ToQRect(textArea);
            const QString shown = CellDisplayText(label, painter->fontMetrics(), r.width());
            // The label is drawn twice with clips that meet at the bar's end, so its colour
            // changes there. In an area 100 wide with 40 filled, the first pass covers pixels 0 to
            // 39 in the bar's text colour and the second 40 to 99 in the cell's. Both passes use
            // the same shortened text, so the halves fit.
            const int fillWidth = static_cast<int>(ProgressFillWidth(r.width(), info.progressPosition, info.progressMaximum));
            painter->setClipRect(QRect(r.left(), r.top(), fillWidth, r.height()));
            painter->setPen(CellQColor(palette, Resolve(info.progressTextColour, SysColour::HighlightText)));
            painter->drawText(r, flags, shown);
            painter->setClipRect(QRect(r.left() + fillWidth, r.top(), r.width() - fillWidth, r.height()));
            const CellColour tc = CellTextColour(info, look, true, false);
            painter->setPen(tc.system ? SystemColour(palette, tc.sys) : ToQColor(tc.rgb));
            painter->drawText(r, flags, shown);
            painter->setClipping(false);
        }
    }

    // IsFocusedCell looks at the column alone, so the current row is compared here; otherwise the
    // frame would appear in each row of that column.
    if (list_.CellNavigation() && look.focusedCell && look.listFocused && list_.currentIndex().row() == index.row()) {
        QStyleOptionFocusRect focus;
        focus.rect = ToQRect(bar ? *ProgressRect(info, text, true) : text);
        focus.palette = palette;
        list_.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &list_);
    }
    painter->restore();
}

QWidget* CellListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("id1001"));
    edit->setFont(list_.font());
    // The cast holds only while the view uses CellListModel directly; a proxy model in between
    // would break it.
    const auto* model = static_cast<const CellListModel*>(index.model());
    edit->setAlignment(ColumnQtAlignment(model->Column(index.column()).alignment) | Qt::AlignVCenter);
    return edit;
}

void CellListDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(list_.PendingEditText());
    edit->deselect();
    edit->end(false);
}

void CellListDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The list hands the text to its owner; the model stores nothing.
}

void CellListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CListCellInfo info = list_.GetCellInfo(index.row(), index.column());
    CellRect r = TextRect(info, list_.CellRectOf(option.rect), list_.Images());
    // The editor is made a little taller than the text area: 36 to 54 becomes 35 to 56.
    r.top -= 1;
    r.bottom += 2;
    // In a column that runs past the right side of the view, the editor stops at that side, so the
    // cursor stays visible while typing.
    r.right = std::min(r.right, list_.viewport()->width());
    editor->setGeometry(ToQRect(r));
}

} // namespace qm::ui
