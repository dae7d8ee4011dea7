#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/db/Value.h"

namespace korvane {

// The rows of a query, read as a table of cells.
class QueryResult {
 public:
  QueryResult() = default;
  QueryResult(std::vector<std::string> columns, std::vector<std::vector<Value>> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}

  size_t rowCount() const { return rows_.size(); }
  size_t columnCount() const { return columns_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::vector<std::string>& columns() const { return columns_; }

  const Value& value(size_t row, size_t column) const { return rows_.at(row).at(column); }
  // Column by name, without regard to case; throws DbError 3265 for an unknown name.
  const Value& value(size_t row, std::string_view column) const;
  std::string text(size_t row, size_t column) const { return valueText(value(row, column)); }
  std::string text(size_t row, std::string_view column) const {
    return valueText(value(row, column));
  }
  // The first cell of the first row, empty when there is no row: the form aggregates are read in.
  std::string scalar() const {
    return rows_.empty() || columns_.empty() ? std::string() : text(0, 0);
  }

  int columnIndex(std::string_view name) const;

 private:
  std::vector<std::string> columns_;
  std::vector<std::vector<Value>> rows_;
};

}  // namespace korvane
