#include "core/db/Database.h"

#include <atomic>
#include <system_error>

#include "core/db/QueryTranslator.h"

namespace korvane {

namespace {

int numberFor(int sqliteCode) {
  if (sqliteCode == SQLITE_CONSTRAINT_UNIQUE || sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY)
    return kErrDuplicateKey;
  return sqliteCode;
}

void configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  // WAL with NORMAL sync: a crash loses at most the last commits, never the file.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;",
               nullptr, nullptr, nullptr);
}

}  // namespace

Database::Database(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

Database::~Database() {
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw DbError(3024, "Could not find file '" + file.string() + "'.");
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw DbError(rc, msg);
  }
  // Another connection may hold the file for a moment (a journal switch, a commit): wait for it.
  sqlite3_busy_timeout(db, 5000);
  // Reading the schema proves the file is a database and is not locked.
  char* err = nullptr;
  const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
  if (check != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errstr(check);
    sqlite3_free(err);
    sqlite3_close_v2(db);
    throw DbError(check, msg);
  }
  configure(db);
  return std::unique_ptr<Database>(new Database(db, file));
}

std::unique_ptr<Database> Database::create(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) throw DbError(3204, "Database already exists.");
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw DbError(rc, msg);
  }
  configure(db);
  return std::unique_ptr<Database>(new Database(db, file));
}

void Database::fail(int code) const {
  const int extended = sqlite3_extended_errcode(db_);
  throw DbError(numberFor(extended ? extended : code), sqlite3_errmsg(db_));
}

Statement& Database::prepare(std::string_view nativeSql) {
  std::string key(nativeSql);
  auto it = statements_.find(key);
  if (it != statements_.end()) return *it->second;
  // Queries with spliced numbers would fill the cache without end; keep it bounded.
  if (statements_.size() > 256) statements_.clear();
  auto stmt = std::make_unique<Statement>(*this, nativeSql);
  Statement& ref = *stmt;
  statements_.emplace(std::move(key), std::move(stmt));
  return ref;
}

QueryResult Database::query(std::string_view sql, const std::vector<Value>& params) {
  Statement& st = prepare(translateQuery(sql));
  st.bind(params);
  std::vector<std::string> names;
  const int n = st.columnCount();
  names.reserve(n);
  for (int i = 0; i < n; ++i) names.push_back(st.columnName(i));
  std::vector<std::vector<Value>> rows;
  while (st.step()) {
    std::vector<Value> row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row.push_back(st.column(i));
    rows.push_back(std::move(row));
  }
  st.reset();
  return QueryResult(std::move(names), std::move(rows));
}

void Database::execute(std::string_view sql, const std::vector<Value>& params) {
  Statement& st = prepare(translateQuery(sql));
  st.bind(params);
  while (st.step()) {
  }
  st.reset();
}

void Database::executeNative(std::string_view sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw DbError(numberFor(sqlite3_extended_errcode(db_)), msg);
  }
}

std::int64_t Database::lastInsertRowId() const {
  return sqlite3_last_insert_rowid(db_);
}

void Database::compactInto(const std::filesystem::path& destination) {
  Statement st(*this, "VACUUM INTO ?");
  st.bind({Value(destination.string())});
  while (st.step()) {
  }
}

bool Database::hasTable(std::string_view name) {
  Statement& st =
      prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
  st.bind({Value(std::string(name))});
  const bool found = st.step();
  st.reset();
  return found;
}

std::vector<std::pair<std::string, std::string>> Database::columns(std::string_view table) {
  Statement st(*this, "SELECT name, type FROM pragma_table_info(?)");
  st.bind({Value(std::string(table))});
  std::vector<std::pair<std::string, std::string>> out;
  while (st.step()) out.emplace_back(valueText(st.column(0)), valueText(st.column(1)));
  return out;
}

Statement::Statement(Database& db, std::string_view nativeSql) : db_(db) {
  const int rc =
      sqlite3_prepare_v3(db.handle(), nativeSql.data(), static_cast<int>(nativeSql.size()),
                         SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (rc != SQLITE_OK) db.fail(rc);
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement& Statement::bind(const std::vector<Value>& params) {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  int i = 1;
  for (const Value& v : params) {
    int rc = SQLITE_OK;
    if (const auto* n = std::get_if<std::int64_t>(&v)) {
      rc = sqlite3_bind_int64(stmt_, i, *n);
    } else if (const auto* d = std::get_if<double>(&v)) {
      rc = sqlite3_bind_double(stmt_, i, *d);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      rc = sqlite3_bind_text(stmt_, i, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(stmt_, i);
    }
    if (rc != SQLITE_OK) db_.fail(rc);
    ++i;
  }
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3_reset(stmt_);
  db_.fail(rc);
}

int Statement::columnCount() const {
  return sqlite3_column_count(stmt_);
}

std::string Statement::columnName(int i) const {
  const char* name = sqlite3_column_name(stmt_, i);
  return name ? name : "";
}

Value Statement::column(int i) const {
  switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(stmt_, i));
    case SQLITE_NULL:
      return Value();
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
      return Value(
          std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, i))));
    }
  }
}

void Statement::reset() {
  sqlite3_reset(stmt_);
}

Transaction::Transaction(Database& db) : db_(&db) {
  static std::atomic<unsigned> counter{0};
  name_ = "korvane_tx" + std::to_string(++counter);
  db_->executeNative("SAVEPOINT " + name_);
}

Transaction::~Transaction() {
  if (open_) {
    try {
      rollback();
    } catch (...) {
      // A failed rollback in a destructor has nowhere to go; the savepoint ends with the
      // connection.
    }
  }
}

void Transaction::commit() {
  if (!open_) return;
  db_->executeNative("RELEASE " + name_);
  open_ = false;
}

void Transaction::rollback() {
  if (!open_) return;
  open_ = false;
  db_->executeNative("ROLLBACK TO " + name_ + "; RELEASE " + name_);
}

}  // namespace korvane
