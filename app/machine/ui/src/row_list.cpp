/*
 * Keeps rows of numbers as text in a table widget. The cell text is the only store, so a value
 * comes back rounded: 1.23456 is shown and read as 1.235. Rows must already exist when
 * SetRowValues is called, since a new list has none.
 */
#include "row_list.h"

#include "dialog_numbers/dialog_numbers.h"
#include "dialogs/keyed_dialog.h"
#include "profile/number_text.h"

#include <QHeaderView>

#include <algorithm>

namespace machine {

QTableWidget* MakeRowList(QWidget& page, int id, const QStringList& titles, int columnWidth, bool multiSelection)
{
    auto* list = new QTableWidget(0, static_cast<int>(titles.size()), &page);
    qm::ui::SetControlId(*list, id);
    list->setHorizontalHeaderLabels(titles);
    // Dragging a header changes only the visual order; the column numbers used below stay the
    // same.
    list->horizontalHeader()->setSectionsMovable(true);
    for (int c = 0; c < list->columnCount(); ++c)
        list->setColumnWidth(c, columnWidth);
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

void SetRowValues(QTableWidget& list, int row, const std::vector<double>& values)
{
    // Surplus values are dropped, and with too few values the remaining cells keep their content.
    // The table owns each new item and deletes the one it replaces.
    for (int c = 0; c < static_cast<int>(values.size()) && c < list.columnCount(); ++c)
        list.setItem(row, c, new QTableWidgetItem(QString::fromStdString(qm::FormatFixed(values[static_cast<std::size_t>(c)], 3))));
}

// Gives one number for each column. A missing cell or text that is not a finite number counts as
// 0, so the result always has full length.
std::vector<double> RowValues(const QTableWidget& list, int row)
{
    std::vector<double> values;
    for (int c = 0; c < list.columnCount(); ++c) {
        const QTableWidgetItem* item = list.item(row, c);
        values.push_back(item == nullptr ? 0.0 : qm::ParseFiniteNumber(item->text().toUtf8().toStdString()).value_or(0.0));
    }
    return values;
}

// Looks for the minimum because Qt doesn't promise the selected rows in ascending order.
int FirstSelectedRow(const QTableWidget& list)
{
    int first = -1;
    for (const QModelIndex& index : list.selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

// Takes one row even from a multiple selection: with rows 2 and 5 selected, row 2 goes and the old
// row 5 becomes row 4.
void RemoveFirstSelectedRow(QTableWidget& list)
{
    const int row = FirstSelectedRow(list);
    if (row >= 0)
        list.removeRow(row);
}

} // namespace machine
