/*
 * Shows the core's text cells in a read-only table that selects one row at a time. setCells turns
 * row 0 of the cells into header labels and shifts each later row up by one table row. TextMatrix
 * and Rows therefore count the header as row 0, as the program numbers its tables. Column
 * alignment comes from setLeftAligned and setCentred, and these must be called before setCells to
 * affect the items it creates.
 */
#include "ui/StatsGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace korvane {

StatsGrid::StatsGrid(QWidget* parent) : QTableWidget(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAlternatingRowColors(true);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows keep a fixed height of one font line plus six pixels; fullHeight adds these heights up.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setMinimumSectionSize(24);
}

Qt::Alignment StatsGrid::alignmentOf(int column) const {
  // Column 0 is always centred. centred_ overrides the left-aligned list, and every other column
  // is set to the right.
  if (column == 0 || centred_) return Qt::AlignCenter;
  if (std::find(leftAligned_.begin(), leftAligned_.end(), column) != leftAligned_.end())
    return Qt::AlignLeft | Qt::AlignVCenter;
  return Qt::AlignRight | Qt::AlignVCenter;
}

void StatsGrid::setCells(const Cells& cells) {
  // Filling cell by cell while sorted would move rows under the loop.
  setSortingEnabled(false);
  // The column count comes from the heading row. Longer data rows are cut to it, and shorter ones
  // leave cells with no item.
  const int columns = cells.empty() ? 0 : static_cast<int>(cells.front().size());
  setColumnCount(columns);
  // There is one row fewer than cells, because row 0 goes to the header. Empty cells give a table
  // with no rows and no columns.
  setRowCount(cells.empty() ? 0 : static_cast<int>(cells.size()) - 1);
  if (cells.empty()) return;

  QStringList headings;
  for (const std::string& heading : cells.front()) headings << QString::fromStdString(heading);
  setHorizontalHeaderLabels(headings);

  // The first column labels its row, as a fixed column does.
  const QBrush fixed = palette().brush(QPalette::Button);
  QFont bold = font();
  bold.setBold(true);
  for (int r = 1; r < static_cast<int>(cells.size()); ++r) {
    const auto& row = cells[static_cast<std::size_t>(r)];
    for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)]));
      item->setTextAlignment(alignmentOf(c));
      if (c == 0) {
        item->setBackground(fixed);
        item->setFont(bold);
      }
      setItem(r - 1, c, item);
    }
  }
  // Widths are fitted after filling, so fullWidth measures the contents.
  resizeColumnsToContents();
}

// Program row 0 is the header, and program row r is table row r−1. A cell with no item reads as an
// empty string. Example: TextMatrix(1, 0) is the label of the first data row.
QString StatsGrid::TextMatrix(int row, int column) const {
  if (row == 0) {
    const QTableWidgetItem* heading = horizontalHeaderItem(column);
    return heading ? heading->text() : QString();
  }
  const QTableWidgetItem* cell = item(row - 1, column);
  return cell ? cell->text() : QString();
}

int StatsGrid::fullHeight() const {
  // Before the first show the header has no height of its own yet.
  int height = std::max(horizontalHeader()->height(), horizontalHeader()->sizeHint().height()) +
               2 * frameWidth();
  for (int r = 0; r < rowCount(); ++r) height += rowHeight(r);
  return height;
}

int StatsGrid::fullWidth() const {
  int width = 2 * frameWidth();
  for (int c = 0; c < columnCount(); ++c)
    if (!isColumnHidden(c)) width += columnWidth(c);
  return width;
}

}  // namespace korvane
