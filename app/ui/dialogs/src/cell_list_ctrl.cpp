/*
 * Shows a table whose cell contents live with an owner object, which is asked for them through
 * GetCellInfo whenever they are needed: for painting, hit tests, tooltips, search and editing. One
 * cell edit runs at a time: BeginCellEdit opens it, and EndRunningEdit or closeEditor leads to
 * FinishEdit, which hands the text to the owner. Mouse and keyboard input becomes owner calls and
 * moves of focusedColumn_, which is kept apart from Qt's current index.
 */
#include "dialogs/cell_list_ctrl.h"

#include "cell_list_model_p.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace qm::ui {

CCellListCtrl::CCellListCtrl(ICellListOwner& owner, QWidget* parent)
    : QTableView(parent), owner_(owner), model_(new CellListModel(*this)), delegate_(new CellListDelegate(*this))
{
    model_->setParent(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt starts no edit by itself; BeginCellEdit does so after asking the owner.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setMouseTracking(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& pos) {
        owner_.HeaderRightClicked(horizontalHeader()->logicalIndexAt(pos), horizontalHeader()->mapToGlobal(pos));
    });
    // Scrolling in either direction ends a running edit and gives its text to the owner, so code
    // that opens an edit must scroll first.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { EndRunningEdit(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { EndRunningEdit(); });
}

CCellListCtrl::~CCellListCtrl() = default;

void CCellListCtrl::InsertColumn(const CellColumn& column)
{
    model_->AddColumn(column);
    // The width can be set only once the model has announced the column, as the header has no
    // section for it before.
    setColumnWidth(model_->columnCount() - 1, column.width);
}

int CCellListCtrl::ColumnCount() const { return model_->columnCount(); }

void CCellListCtrl::SetItemCount(int count)
{
    // Ended while the old count still holds, so the owner gets the text for a row that still
    // exists.
    EndRunningEdit();
    model_->SetCount(count);
}

int CCellListCtrl::ItemCount() const { return model_->rowCount(); }

void CCellListCtrl::RedrawItems(int first, int last) { model_->Redraw(first, last); }

void CCellListCtrl::SetImageList(std::vector<QPixmap> images)
{
    images_ = std::move(images);
    viewport()->update();
}

void CCellListCtrl::SetRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

void CCellListCtrl::SetCellNavigation(bool on)
{
    cellNavigation_ = on;
    viewport()->update();
}

// Builds a request, resets a record from it and lets the owner fill that in. A column out of range
// keeps the request's default alignment, and the owner is still asked. Nothing is cached here, so
// a repaint asks anew for each cell drawn.
CListCellInfo CCellListCtrl::GetCellInfo(int item, int subItem) const
{
    CellRequest request;
    request.item = item;
    request.subItem = subItem;
    const bool rowSelected = selectionModel() != nullptr && selectionModel()->isRowSelected(item, {});
    request.selected = CellSelected(rowSelected, subItem, true, hasFocus(), true);
    request.hasImageList = !images_.empty();
    if (subItem >= 0 && subItem < model_->columnCount())
        request.alignment = model_->Column(subItem).alignment;
    CListCellInfo info = ResetCellInfo(request);
    owner_.GetCellInfo(info);
    return info;
}

CellRect CCellListCtrl::CellRectOf(const QRect& rect) const
{
    // QRect::right() is the last pixel inside, while the edge wanted here lies one past it: a
    // rectangle at 10 that is 50 wide has right() 59 and gives 60.
    return CellRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

ImageListSize CCellListCtrl::Images() const
{
    ImageListSize size;
    size.count = static_cast<int>(images_.size());
    if (!images_.empty()) {
        // The first image's size stands for the whole list, so the images should share one size.
        size.width = images_.front().width();
        size.height = images_.front().height();
    }
    return size;
}

bool CCellListCtrl::IsFocusedCell(int, int column) const { return cellNavigation_ && column == focusedColumn_; }

QModelIndex CCellListCtrl::CellAt(QPoint point) const { return indexAt(point); }

bool CCellListCtrl::HitTestCell(QPoint point, ListCellHit* hit) const
{
    const QModelIndex index = CellAt(point);
    if (!index.isValid())
        return false;
    const CListCellInfo info = GetCellInfo(index.row(), index.column());
    const ListCellHit found = HitCell(info, CellRectOf(visualRect(index)), Images(), point.x(), point.y());
    if (hit != nullptr)
        *hit = found;
    return true;
}

void CCellListCtrl::InvalidateCells(int firstRow, int lastRow, int column, int)
{
    // Every kind is inside the cell; the whole cell is redrawn.
    const int count = ItemCount();
    if (count == 0 || column < 0 || column >= ColumnCount() || lastRow < 0 || firstRow >= count)
        return;
    // Rows -3 to 500 in a list of 10 become 0 to 9; the united rectangles of the first and last
    // row then cover the rows between.
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, count - 1);
    const QRect area = visualRect(model_->index(firstRow, column)) | visualRect(model_->index(lastRow, column));
    viewport()->update(area);
}

QLineEdit* CCellListCtrl::BeginCellEdit(int item, int subItem)
{
    if (item < 0 || item >= ItemCount() || subItem < 0 || subItem >= ColumnCount())
        return nullptr;
    const QModelIndex index = model_->index(item, subItem);
    // Scrolling comes before the editor opens, since a moved scroll bar calls EndRunningEdit and
    // would close it at once. The view may therefore have moved even if the edit is then refused.
    scrollTo(index);
    if (columnWidth(subItem) < 5)
        return nullptr;
    const CListCellInfo info = GetCellInfo(item, subItem);
    if (!info.editable)
        return nullptr;
    QString text = QString::fromStdString(info.text);
    if (!owner_.BeginLabelEdit(item, subItem, text))
        return nullptr;
    // The previous edit is finished before editItem_ and editSubItem_ change, because FinishEdit
    // reports those numbers to the owner. pendingText_ is set ahead of edit(), during which the
    // delegate fills the new editor.
    EndRunningEdit();
    pendingText_ = text;
    editItem_ = item;
    editSubItem_ = subItem;
    edit(index);
    editor_ = qobject_cast<QLineEdit*>(indexWidget(index));
    if (editor_ != nullptr) {
        editor_->setFocus();
        // Qt selects the whole text when it opens a line edit, so the selection is dropped again
        // here; the first key typed then adds to the text instead of replacing it.
        editor_->deselect();
        editor_->end(false);
    }
    return editor_;
}

void CCellListCtrl::EndRunningEdit()
{
    if (editor_ == nullptr)
        return;
    const QString text = editor_->text();
    FinishEdit(&text);
}

// A null text tells the owner that the edit was cancelled. editor_ is cleared first, so a
// closeEditor call set off by the focus change no longer matches and returns. The cell numbers are
// copied and reset before the owner is told, so an edit it begins from EndLabelEdit keeps its own
// numbers.
void CCellListCtrl::FinishEdit(const QString* text)
{
    QLineEdit* editor = editor_;
    editor_ = nullptr;
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus();
    const int item = editItem_;
    const int subItem = editSubItem_;
    editItem_ = editSubItem_ = -1;
    owner_.EndLabelEdit(item, subItem, text);
    InvalidateCells(item, item, subItem, 3);
}

void CCellListCtrl::commitData(QWidget*)
{
    // The text goes to the owner when the editor closes.
}

// Qt's delegates send RevertModelCache for Escape and NoHint when the focus is lost. With
// endEditOnFocusLoss_ off, a lost focus is only reported and the editor stays open. Enter and Tab
// end the edit with its text; FinishEdit passes NoHint on, so Tab opens no neighbouring cell.
void CCellListCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == nullptr || editor != editor_)
        return;
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        FinishEdit(nullptr);
        return;
    }
    if (hint == QAbstractItemDelegate::NoHint && !endEditOnFocusLoss_) {
        owner_.EditFocusLost();
        return;
    }
    const QString text = editor_->text();
    FinishEdit(&text);
}

int CCellListCtrl::FindItem(int start, const QString& search) const
{
    const std::string wanted = search.toStdString();
    return FindCellText(ItemCount(), start, wanted,
                        [this](int row) { return GetCellInfo(row, focusedColumn_).text; });
}

// Typed keys add up until the pause exceeds Qt's input interval. One key repeated searches for
// that single letter from the next row: "aa" at row 4 looks for "a" from row 5. A growing text
// such as "ab" starts at the current row, which may still match.
void CCellListCtrl::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || ItemCount() == 0)
        return;
    const bool fresh = searched_.isEmpty() || !lastSearchKey_.isValid() ||
                       lastSearchKey_.elapsed() > QApplication::keyboardInputInterval();
    lastSearchKey_.start();
    searched_ = fresh ? search : searched_ + search;
    const bool oneKey = searched_.count(searched_.back()) == searched_.size();
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const int start = fresh || oneKey ? current + 1 : std::max(current, 0);
    const int row = FindItem(start, oneKey ? QString(searched_.back()) : searched_);
    if (row < 0)
        return;
    const QModelIndex index = model_->index(row, focusedColumn_);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void CCellListCtrl::MoveFocusedColumn(int column)
{
    if (!cellNavigation_ || column < 0 || column >= ColumnCount())
        return;
    // The owner can refuse the move while focusedColumn_ still holds the old column.
    if (!owner_.FocusColumnChanging(focusedColumn_, column))
        return;
    const int row = std::max(currentIndex().row(), 0);
    if (ItemCount() > 0)
        scrollTo(model_->index(row, column));
    focusedColumn_ = column;
    viewport()->update();
}

void CCellListCtrl::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    const QModelIndex index = CellAt(event->position().toPoint());
    ListCellHit hit;
    if (index.isValid() && HitTestCell(event->position().toPoint(), &hit)) {
        // The cell is made current first, so the owner finds it so when told of the click.
        setCurrentIndex(index);
        owner_.CellRightClicked(hit);
    }
}

void CCellListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (skipRelease_) {
        skipRelease_ = false;
        return;
    }
    ListCellHit hit;
    if (!HitTestCell(event->position().toPoint(), &hit))
        return;
    MoveFocusedColumn(hit.subItem);
    owner_.CellClicked(hit);
}

void CCellListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends press, release, double click, release; the flag drops that last release, so a
    // double click gives one CellClicked and not two.
    skipRelease_ = true;
    ListCellHit hit;
    if (!HitTestCell(event->position().toPoint(), &hit))
        return;
    if (!hit.onImage && !hit.onCheckBox)
        BeginCellEdit(hit.item, hit.subItem);
    owner_.CellDoubleClicked(hit);
}

void CCellListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // The list never tracks a hot item or drags a selection.
    event->accept();
}

void CCellListCtrl::wheelEvent(QWheelEvent* event)
{
    // This also ends the edit when the list cannot scroll further and no scroll bar signal comes.
    EndRunningEdit();
    QTableView::wheelEvent(event);
}

void CCellListCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (cellNavigation_)
            BeginCellEdit(currentIndex().row(), focusedColumn_);
        // Accepted even without cell navigation, so that Enter does not go on to a dialog and
        // press its default button.
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (cellNavigation_) {
            // At column 0, Left asks for -1, which MoveFocusedColumn refuses; the key is used up
            // all the same.
            MoveFocusedColumn(focusedColumn_ + (event->key() == Qt::Key_Left ? -1 : 1));
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QTableView::keyPressEvent(event);
}

bool CCellListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ListCellHit hit;
        if (!tooltips_ || editor_ != nullptr || !HitTestCell(help->pos(), &hit)) {
            QToolTip::hideText();
            return true;
        }
        const CListCellInfo info = GetCellInfo(hit.item, hit.subItem);
        if (info.tipText.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), QString::fromStdString(info.tipText), viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}

// Image 0 is the eye and image 1 a fully transparent one of the same size. The inner block ends
// the painter before the eye pixmap is copied into the result.
std::vector<QPixmap> MakeEyeImages()
{
    QPixmap eye(16, 16);
    eye.fill(Qt::transparent);
    {
        QPainter painter(&eye);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0), 1.2));
        painter.setBrush(QColor(255, 255, 255));
        painter.drawEllipse(QRectF(1.5, 4.5, 13, 7));
        painter.setBrush(QColor(0, 0, 0));
        painter.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    }
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return {eye, blank};
}

} // namespace qm::ui
