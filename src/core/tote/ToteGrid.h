#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvane {

// One table of the tote board: text cells, row 0 and column 0 the headings, and the cells
// painted yellow (the top pick's) apart from the rest, which keep the window background.
class ToteGrid {
 public:
  ToteGrid(int rows, int columns)
      : rows_(rows),
        columns_(columns),
        cells_(std::size_t(rows * columns)),
        marked_(std::size_t(rows * columns), false) {}

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  std::string& at(int row, int column) { return cells_.at(index(row, column)); }
  const std::string& at(int row, int column) const { return cells_.at(index(row, column)); }

  bool marked(int row, int column) const { return marked_.at(index(row, column)); }
  void mark(int row, int column, bool marked) { marked_.at(index(row, column)) = marked; }

  // Every cell empty and unmarked.
  void clear() { *this = ToteGrid(rows_, columns_); }

  bool operator==(const ToteGrid&) const = default;

 private:
  std::size_t index(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return cells_.size();
    return std::size_t(row * columns_ + column);
  }

  int rows_;
  int columns_;
  std::vector<std::string> cells_;
  std::vector<bool> marked_;
};

}  // namespace korvane
