// The report lists of the process pages: full-row selection, movable
// columns, cells shown with three decimals and read back by logical column.
#pragma once

#include <QTableWidget>

#include <vector>

namespace machine {

QTableWidget* MakeRowList(QWidget& page, int id, const QStringList& titles, int columnWidth, bool multiSelection);
void SetRowValues(QTableWidget& list, int row, const std::vector<double>& values);
std::vector<double> RowValues(const QTableWidget& list, int row);
// The lowest selected row, or -1.
int FirstSelectedRow(const QTableWidget& list);
// Delete: the lowest selected row goes; nothing without a selection.
void RemoveFirstSelectedRow(QTableWidget& list);

} // namespace machine
