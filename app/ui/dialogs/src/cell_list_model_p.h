// The table model and the drawing delegate behind CCellListCtrl.
#pragma once

#include "dialogs/cell_list_ctrl.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace qm::ui {

// Holds the columns and a row count but no cell contents. The list is kept by reference, so it
// must outlive the model.
class CellListModel final : public QAbstractTableModel {
public:
    explicit CellListModel(const CCellListCtrl& list) : list_(list) {}

    // A valid parent is a cell, and cells of a table have no children, so both counts answer 0 for
    // it.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void AddColumn(const CellColumn& column);
    // No range check: the cast turns -1 into a huge index, so the caller must pass 0 to
    // columnCount() - 1.
    const CellColumn& Column(int column) const { return columns_[static_cast<size_t>(column)]; }
    void SetCount(int count);
    void Redraw(int first, int last);

private:
    const CCellListCtrl& list_;
    std::vector<CellColumn> columns_;
    int count_ = 0;
};

// Created as a QObject child of the list, which deletes it, so nobody else may. Its reference is
// not const, unlike the model's, so even these const overrides can change the control.
class CellListDelegate final : public QStyledItemDelegate {
public:
    explicit CellListDelegate(CCellListCtrl& list) : QStyledItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CCellListCtrl& list_;
};

// The text as drawn in a width: elided at the right, every "&" as it stands.
QString CellDisplayText(const QString& text, const QFontMetrics& metrics, int width);

} // namespace qm::ui
