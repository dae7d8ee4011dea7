/*
 * Implements a cursor over one SQLite table that remembers its current row by rowid, walks rows in
 * rowid order and reads a row's cells only on the first field access after moving. Column kinds
 * and text limits come from the declared types when the Recordset is built; the auto-numbered key
 * comes from the table's CREATE statement. Writes follow AddNew or Edit, then set, then Update.
 * set converts each value at once and keeps one pending value per column, and Update turns them
 * into a single INSERT or UPDATE, leaving that row current.
 */
#include "core/db/Recordset.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace korvane {

namespace {

[[noreturn]] void conversionError() {
  throw DbError(kErrConversion, "Data type conversion error.");
}

std::int64_t toWhole(double d, std::int64_t lo, std::int64_t hi) {
  // The range is checked on the rounded value, so 32767.4 fits a 16-bit field but 32767.6 rounds
  // to 32768 and fails.
  const double r = std::nearbyint(d);  // halves to even, as whole-number fields round
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) conversionError();
  return static_cast<std::int64_t>(r);
}

size_t utf8Length(std::string_view s) {
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so a two-byte character
  // counts once.
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

Recordset::Recordset(Database& db, std::string table) : db_(db), table_(std::move(table)) {
  for (const auto& [name, declared] : db_.columns(table_)) {
    const std::string type = upperAscii(declared);
    Column c{name, Kind::Text, 0, false};
    // SMALLINT is tested first because it contains INT; INTEGER and BIGINT map to Long, and
    // VARCHAR(50) to Text of at most 50 characters. A text type without a length keeps maxLength
    // 0, which convert treats as no limit.
    if (type.find("SMALLINT") != std::string::npos) {
      c.kind = Kind::Integer;
    } else if (type.find("INT") != std::string::npos) {
      c.kind = Kind::Long;
    } else if (type.find("REAL") != std::string::npos || type.find("FLOAT") != std::string::npos) {
      c.kind = Kind::Single;
    } else {
      const auto open = type.find('(');
      if (open != std::string::npos)
        c.maxLength = std::strtoul(type.c_str() + open + 1, nullptr, 10);
    }
    columns_.push_back(std::move(c));
  }
  if (columns_.empty())
    throw DbError(3078, "The database engine cannot find the input table '" + table_ + "'.");
  // The auto-numbered key is the table's integer primary key declared AUTOINCREMENT.
  const QueryResult sql =
      db_.query("SELECT sql FROM sqlite_master WHERE type='table' AND name=?", {Value(table_)});
  const std::string ddl = upperAscii(sql.scalar());
  if (ddl.find("AUTOINCREMENT") != std::string::npos) {
    for (Column& c : columns_) {
      // Matches only when the DDL spells the column as NAME INTEGER PRIMARY KEY AUTOINCREMENT,
      // with single spaces and the name unquoted.
      const std::string needle = upperAscii(c.name) + " INTEGER PRIMARY KEY AUTOINCREMENT";
      if (ddl.find(needle) != std::string::npos) c.autoNumber = true;
    }
  }
}

const Recordset::Column& Recordset::column(std::string_view name) const {
  for (const Column& c : columns_)
    if (equalsNoCase(c.name, name)) return c;
  throw DbError(kErrNoSuchField, "Item not found in this collection.");
}

std::int64_t Recordset::RecordCount() {
  const CachedStatement st = db_.prepare("SELECT count(*) FROM \"" + table_ + "\"");
  st->bind({});
  st->step();
  return std::get<std::int64_t>(st->column(0));
}

bool Recordset::FindLast(const Criteria& criteria) {
  std::string sql = "SELECT rowid FROM \"" + table_ + "\"";
  std::vector<Value> params;
  for (size_t i = 0; i < criteria.size(); ++i) {
    const Column& c = column(criteria[i].first);
    // Names resolve through column(), so an unknown field fails with 3265 before any query runs.
    sql += i == 0 ? " WHERE " : " AND ";
    sql += "\"" + c.name + "\"=?";
    params.push_back(criteria[i].second);
  }
  // Highest rowid first, so the most recently inserted match is found.
  sql += " ORDER BY rowid DESC LIMIT 1";
  const CachedStatement st = db_.prepare(sql);
  st->bind(params);
  if (st->step()) {
    moveTo(std::get<std::int64_t>(st->column(0)));
    noMatch_ = false;
  } else {
    noMatch_ = true;
  }
  return !noMatch_;
}

void Recordset::moveTo(std::optional<std::int64_t> rowid) {
  // Moving only records the rowid; the row is read at the next field access, so a row deleted
  // meanwhile shows up then as 3021.
  current_ = rowid;
  loaded_ = false;
}

std::optional<std::int64_t> Recordset::rowidOf(const char* aggregate,
                                               std::optional<std::int64_t> after) {
  std::string sql = std::string("SELECT ") + aggregate + "(rowid) FROM \"" + table_ + "\"";
  std::vector<Value> params;
  if (after) {
    sql += " WHERE rowid > ?";
    params.emplace_back(std::in_place_type<std::int64_t>, *after);
  }
  const CachedStatement st = db_.prepare(sql);
  st->bind(params);
  st->step();
  const Value v = st->column(0);
  // min or max over no rows is NULL, which is how an empty table or the end of the walk shows.
  if (isNull(v)) return std::nullopt;
  return std::get<std::int64_t>(v);
}

void Recordset::MoveFirst() {
  const auto first = rowidOf("min", std::nullopt);
  if (!first) throw DbError(kErrNoCurrentRow, "No current record.");
  moveTo(first);
}

void Recordset::MoveLast() {
  const auto last = rowidOf("max", std::nullopt);
  if (!last) throw DbError(kErrNoCurrentRow, "No current record.");
  moveTo(last);
}

void Recordset::MoveNext() {
  if (!current_) throw DbError(kErrNoCurrentRow, "No current record.");
  // The next rowid above the current one; past the last row current_ becomes empty and eof() turns
  // true.
  moveTo(rowidOf("min", current_));
}

void Recordset::loadCurrent() {
  if (loaded_) return;
  if (!current_) throw DbError(kErrNoCurrentRow, "No current record.");
  const CachedStatement st = db_.prepare("SELECT * FROM \"" + table_ + "\" WHERE rowid = ?");
  st->bind({Value(*current_)});
  if (!st->step()) {
    // A row deleted since it became current leaves no current row.
    current_.reset();
    throw DbError(kErrNoCurrentRow, "No current record.");
  }
  currentValues_.clear();
  for (int i = 0; i < st->columnCount(); ++i) currentValues_.push_back(st->column(i));
  loaded_ = true;
}

Value Recordset::field(std::string_view name) {
  const Column& c = column(name);
  loadCurrent();
  // columns_ follows the table's declared column order, which SELECT * also returns, so a column's
  // position in columns_ indexes the loaded cells.
  const size_t index = static_cast<size_t>(&c - columns_.data());
  return currentValues_.at(index);
}

std::int64_t Recordset::integer(std::string_view name) {
  const Value v = field(name);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  // Reals and numeric text round half to even; NULL and text that is no number read as 0.
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(std::nearbyint(*d));
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (auto d = ToDouble(*s)) return static_cast<std::int64_t>(std::nearbyint(*d));
  }
  return 0;
}

void Recordset::AddNew() {
  mode_ = Mode::Adding;
  pending_.clear();
}

void Recordset::Edit() {
  if (!current_) throw DbError(kErrNoCurrentRow, "No current record.");
  mode_ = Mode::Editing;
  pending_.clear();
}

void Recordset::CancelUpdate() {
  mode_ = Mode::None;
  pending_.clear();
}

Value Recordset::convert(const Column& c, Value v) const {
  if (isNull(v)) return v;
  if (c.kind == Kind::Text) {
    std::string s = valueText(v);
    // The limit counts characters, not bytes: a limit of 5 admits five two-byte characters.
    if (c.maxLength > 0 && utf8Length(s) > c.maxLength)
      throw DbError(kErrFieldTooSmall,
                    "The field is too small to accept the amount of data you attempted to add.  "
                    "Try inserting or pasting less data.");
    return Value(std::move(s));
  }
  double d = 0;
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    d = static_cast<double>(*i);
  } else if (const auto* x = std::get_if<double>(&v)) {
    d = *x;
  } else {
    // Any other value is read as text; text that is no number fails with 3421.
    const auto parsed = ToDouble(std::get<std::string>(v));
    if (!parsed) conversionError();
    d = *parsed;
  }
  switch (c.kind) {
    case Kind::Integer:
      return Value(toWhole(d, std::numeric_limits<std::int16_t>::min(),
                           std::numeric_limits<std::int16_t>::max()));
    case Kind::Long:
      return Value(toWhole(d, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()));
    default:
      // A Single field keeps the double unrounded; only magnitudes beyond the float range fail.
      if (std::fabs(d) > std::numeric_limits<float>::max()) conversionError();
      return Value(d);
  }
}

void Recordset::set(std::string_view name, Value value) {
  if (mode_ == Mode::None) throw DbError(3020, "Update or CancelUpdate without AddNew or Edit.");
  const Column& c = column(name);
  // Auto-numbered keys refuse assignment with 3164, whether adding or editing.
  if (c.autoNumber) throw DbError(3164, "Field cannot be updated.");
  const size_t index = static_cast<size_t>(&c - columns_.data());
  Value converted = convert(c, std::move(value));
  // Setting a field twice keeps its first place in the pending list and takes the later value.
  for (auto& [i, v] : pending_) {
    if (i == index) {
      v = std::move(converted);
      return;
    }
  }
  pending_.emplace_back(index, std::move(converted));
}

void Recordset::Update() {
  if (mode_ == Mode::None) throw DbError(3020, "Update or CancelUpdate without AddNew or Edit.");
  std::vector<Value> params;
  std::string sql;
  if (mode_ == Mode::Adding) {
    std::string names, marks;
    for (const auto& [i, v] : pending_) {
      if (!names.empty()) {
        names += ",";
        marks += ",";
      }
      names += "\"" + columns_[i].name + "\"";
      marks += "?";
      params.push_back(v);
    }
    // An AddNew with nothing set still inserts a row, with every column at its default.
    sql = names.empty() ? "INSERT INTO \"" + table_ + "\" DEFAULT VALUES"
                        : "INSERT INTO \"" + table_ + "\" (" + names + ") VALUES (" + marks + ")";
  } else {
    // An Edit with nothing set writes nothing and only leaves edit mode.
    if (pending_.empty()) {
      mode_ = Mode::None;
      return;
    }
    std::string sets;
    for (const auto& [i, v] : pending_) {
      if (!sets.empty()) sets += ",";
      sets += "\"" + columns_[i].name + "\"=?";
      params.push_back(v);
    }
    sql = "UPDATE \"" + table_ + "\" SET " + sets + " WHERE rowid=?";
    params.emplace_back(std::in_place_type<std::int64_t>, *current_);
  }
  {
    const CachedStatement st = db_.prepare(sql);
    st->bind(params);
    st->step();
  }
  if (mode_ == Mode::Adding)
    moveTo(db_.lastInsertRowId());
  else
    loaded_ = false;
  mode_ = Mode::None;
  pending_.clear();
}

}  // namespace korvane
