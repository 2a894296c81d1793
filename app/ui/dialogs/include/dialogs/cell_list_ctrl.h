// CCellListCtrl: a report list whose cells are described one at a time by
// its owner. The list stores no cell data; each time it draws, tests or edits
// a cell it asks the owner for a CListCellInfo. It draws each cell itself
// (check box, image, progress bar, text, focus rectangle), reports clicks with
// the part of the cell hit and edits cells in place (editor "id1001": Enter
// keeps the text, Escape cancels, focus loss, a scroll or a wheel turn keeps
// it). Enter in the list never reaches the dialog's default button.
#pragma once

#include "cell_list/cell_geometry.h"
#include "cell_list/list_cell_info.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QTableView>

#include <vector>

class QLineEdit;

namespace qm::ui {

// What the list asks and tells its owner. Each default does nothing (and
// allows), so an owner overrides only what it answers.
class ICellListOwner {
public:
    virtual ~ICellListOwner() = default;
    virtual void GetCellInfo(CListCellInfo& info) = 0;
    virtual bool FocusColumnChanging(int /*from*/, int /*to*/) { return true; }
    virtual void CellClicked(const ListCellHit& /*hit*/) {}
    virtual void HeaderRightClicked(int /*column*/, QPoint /*global*/) {}
    virtual void EditFocusLost() {}
    // False refuses the edit; the owner may rewrite the text first.
    virtual bool BeginLabelEdit(int /*item*/, int /*subItem*/, QString& /*text*/) { return true; }
    // text is null when the edit was cancelled.
    virtual void EndLabelEdit(int /*item*/, int /*subItem*/, const QString* /*text*/) {}
    virtual void CellDoubleClicked(const ListCellHit& /*hit*/) {}
    virtual void CellRightClicked(const ListCellHit& /*hit*/) {}
};

struct CellColumn {
    QString title;
    int width = 60;
    ColumnAlignment alignment = ColumnAlignment::Left;
};

class CellListModel;
class CellListDelegate;

class CCellListCtrl : public QTableView {
public:
    explicit CCellListCtrl(ICellListOwner& owner, QWidget* parent = nullptr);
    ~CCellListCtrl() override;

    void InsertColumn(const CellColumn& column);
    int ColumnCount() const;
    // Grows or shrinks at the tail, keeping the selection of the rows that
    // stay; a running edit is committed first.
    void SetItemCount(int count);
    int ItemCount() const;
    void RedrawItems(int first, int last);
    // The small image list (the layer lists' eye and blank images).
    void SetImageList(std::vector<QPixmap> images);
    void SetRowHeight(int height);
    void SetCellNavigation(bool on);
    bool CellNavigation() const { return cellNavigation_; }
    int FocusedColumn() const { return focusedColumn_; }
    void SetTooltips(bool on) { tooltips_ = on; }
    void SetEndEditOnFocusLoss(bool on) { endEditOnFocusLoss_ = on; }

    CListCellInfo GetCellInfo(int item, int subItem) const;
    bool HitTestCell(QPoint point, ListCellHit* hit) const;
    // Kinds: 0 whole cell, 1 check box, 2 image, 3 text.
    void InvalidateCells(int firstRow, int lastRow, int column, int kind);
    void InvalidateCellImages(int firstRow, int lastRow, int column) { InvalidateCells(firstRow, lastRow, column, 2); }
    // The editor, or null when no edit starts.
    QLineEdit* BeginCellEdit(int item, int subItem);
    QLineEdit* Editor() const { return editor_; }
    // Ends a running edit keeping its text.
    void EndRunningEdit();
    // Type-ahead find in the focused column.
    int FindItem(int start, const QString& search) const;
    // Typed characters: within the keyboard input interval they add to the
    // searched text, found from the current row on; a new search, or one key
    // typed again and again, starts at the next row. A found row becomes
    // current.
    void keyboardSearch(const QString& search) override;

    // Used by the delegate.
    CellRect CellRectOf(const QRect& rect) const;
    ImageListSize Images() const;
    const std::vector<QPixmap>& ImagePixmaps() const { return images_; }
    bool IsFocusedCell(int row, int column) const;
    QString PendingEditText() const { return pendingText_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void MoveFocusedColumn(int column);
    void FinishEdit(const QString* text);
    QModelIndex CellAt(QPoint point) const;

    ICellListOwner& owner_;
    CellListModel* model_;
    CellListDelegate* delegate_;
    std::vector<QPixmap> images_;
    QLineEdit* editor_ = nullptr;
    int editItem_ = -1;
    int editSubItem_ = -1;
    QString pendingText_;
    bool cellNavigation_ = true;
    bool endEditOnFocusLoss_ = true;
    bool tooltips_ = false;
    bool skipRelease_ = false;
    int focusedColumn_ = 0;
    QString searched_;
    QElapsedTimer lastSearchKey_;
};

// The layer lists' images, drawn in code: 0 the eye, 1 the blank.
std::vector<QPixmap> MakeEyeImages();

} // namespace qm::ui
