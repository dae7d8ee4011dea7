#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/db/Database.h"
#include "core/db/Value.h"

namespace korvane {

// Equality tests on one to three fields, joined by AND. Text compares without regard to case.
using Criteria = std::vector<std::pair<std::string, Value>>;

// An updatable view over a whole table, walked in insertion order, with one current row.
// Field names match without regard to case. Values assigned are converted to the field's
// type; a value that does not fit fails with 3421 (conversion) or 3163 (text too long).
class Recordset {
 public:
  Recordset(Database& db, std::string table);

  const std::string& table() const { return table_; }

  std::int64_t RecordCount();
  bool empty() { return RecordCount() == 0; }

  // Makes the last matching row (insertion order) current; NoMatch() tells whether none did,
  // in which case the current row is unchanged.
  bool FindLast(const Criteria& criteria);
  bool NoMatch() const { return noMatch_; }

  void MoveFirst();
  void MoveNext();
  void MoveLast();
  bool eof() const { return !current_; }

  // The current row's field; fails with 3021 when there is no current row.
  Value field(std::string_view name);
  std::string text(std::string_view name) { return valueText(field(name)); }
  std::int64_t integer(std::string_view name);

  void AddNew();
  void Edit();
  void set(std::string_view name, Value value);
  // Writes the pending row. After AddNew the new row becomes current, with its auto-numbered
  // key readable at once.
  void Update();
  void CancelUpdate();

 private:
  enum class Kind { Long, Integer, Single, Text };
  struct Column {
    std::string name;
    Kind kind;
    size_t maxLength;  // for text
    bool autoNumber;
  };
  enum class Mode { None, Adding, Editing };

  const Column& column(std::string_view name) const;
  Value convert(const Column& c, Value v) const;
  void loadCurrent();
  void moveTo(std::optional<std::int64_t> rowid);
  // min or max rowid of the table, or of the rows after a given one.
  std::optional<std::int64_t> rowidOf(const char* aggregate, std::optional<std::int64_t> after);

  Database& db_;
  std::string table_;
  std::vector<Column> columns_;
  std::optional<std::int64_t> current_;
  std::vector<Value> currentValues_;
  bool loaded_ = false;
  bool noMatch_ = false;
  Mode mode_ = Mode::None;
  std::vector<std::pair<size_t, Value>> pending_;
};

}  // namespace korvane
