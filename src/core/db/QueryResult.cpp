/*
 * Resolves column names of query results without regard to case, turning an unknown name into the
 * DbError that lookups by name raise.
 */
#include "core/db/QueryResult.h"

#include "core/base/Text.h"
#include "core/db/DbError.h"

namespace korvane {

int QueryResult::columnIndex(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    // The first match wins, so of two names differing only in case the earlier column is read.
    if (equalsNoCase(columns_[i], name)) return static_cast<int>(i);
  }
  return -1;
}

const Value& QueryResult::value(size_t row, std::string_view column) const {
  const int i = columnIndex(column);
  if (i < 0) throw DbError(kErrNoSuchField, "Item not found in this collection.");
  return value(row, static_cast<size_t>(i));
}

}  // namespace korvane
