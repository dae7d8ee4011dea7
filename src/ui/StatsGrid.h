#pragma once

#include <QTableWidget>
#include <string>
#include <vector>

namespace korvane {

// A read-only table of the statistics windows, filled from the text cells the core computes:
// row 0 holds the headings (shown in the header), the first column is a fixed column of labels.
// Cells are addressed as the program's tables number them, headings in row 0.
class StatsGrid : public QTableWidget {
  Q_OBJECT

 public:
  using Cells = std::vector<std::vector<std::string>>;

  explicit StatsGrid(QWidget* parent = nullptr);

  // Replaces every cell; row 0 becomes the headings.
  void setCells(const Cells& cells);

  // Rows and columns as the program counts them, the heading row included.
  int Rows() const { return rowCount() + 1; }
  int Cols() const { return columnCount(); }
  QString TextMatrix(int row, int column) const;

  // Columns whose cells read left to right (names); the others are numbers, set to the right.
  void setLeftAligned(std::vector<int> columns) { leftAligned_ = std::move(columns); }
  // Every cell centred instead.
  void setCentred(bool centred) { centred_ = centred; }

  // The height that shows the headings and every row without a scroll bar.
  int fullHeight() const;
  // The width that shows every visible column without a scroll bar.
  int fullWidth() const;

 private:
  Qt::Alignment alignmentOf(int column) const;

  std::vector<int> leftAligned_;
  bool centred_ = false;
};

// The text cells of a fixed-size table from the core as rows of a grid.
template <typename Table>
StatsGrid::Cells gridCells(const Table& table) {
  StatsGrid::Cells cells;
  for (const auto& row : table) cells.emplace_back(row.begin(), row.end());
  return cells;
}

}  // namespace korvane
