#include "core/db/Database.h"

#include <atomic>
#include <cctype>
#include <system_error>

#include "core/db/QueryTranslator.h"

namespace korvane {

namespace {

int numberFor(int sqliteCode) {
  if (sqliteCode == SQLITE_CONSTRAINT_UNIQUE || sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY)
    return kErrDuplicateKey;
  return sqliteCode;
}

// Failures of the storage beneath the database rather than of one statement: no later write can
// be trusted to land.
bool storageFailure(int sqliteCode) {
  switch (sqliteCode & 0xff) {
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

DbError engineError(int sqliteCode, std::string description) {
  return DbError(numberFor(sqliteCode), std::move(description), storageFailure(sqliteCode));
}

// A file name as an SQLite address: every byte but the plain ones escaped.
std::string fileAddress(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Runs one setting statement and gives its answer (the first cell of its first row, if any).
// A failure closes nothing: the caller decides.
int runPragma(sqlite3* db, const char* sql, std::string& answer, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      answer = text ? text : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc;
}

// The connection's settings, each checked. Throws DbError (after closing the connection) when
// one is refused.
void configure(sqlite3* db, bool readOnly) {
  sqlite3_extended_result_codes(db, 1);
  // Another connection may hold the file for a moment (a journal switch, a commit): wait for it.
  sqlite3_busy_timeout(db, 5000);
  const auto fail = [db](int rc, const std::string& message) {
    const int number = sqlite3_extended_errcode(db);
    sqlite3_close_v2(db);
    throw engineError(number ? number : rc, message);
  };
  std::string answer, error;
  if (!readOnly) {
    // WAL with NORMAL sync: a crash loses at most the last commits, never the file.
    if (const int rc = runPragma(db, "PRAGMA journal_mode=WAL", answer, error); rc != SQLITE_OK)
      fail(rc, error);
    if (answer != "wal")
      fail(SQLITE_ERROR, "The database refused write-ahead logging (journal mode " + answer + ").");
    if (const int rc = runPragma(db, "PRAGMA synchronous=NORMAL", answer, error); rc != SQLITE_OK)
      fail(rc, error);
  }
  if (const int rc = runPragma(db, "PRAGMA foreign_keys=OFF", answer, error); rc != SQLITE_OK)
    fail(rc, error);
}

void requireFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw DbError(3024, "Could not find file '" + file.string() + "'.");
}

// A connection of its own for one thread; throws the engine's failure.
sqlite3* openConnection(const std::string& address, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(address.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw engineError(rc, msg);
  }
  return db;
}

// Reading the schema proves the file is a database and is not locked; closes the connection and
// throws when it cannot be read.
void readSchema(sqlite3* db) {
  char* err = nullptr;
  const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
  if (check == SQLITE_OK) return;
  std::string msg = err ? err : sqlite3_errstr(check);
  sqlite3_free(err);
  const int extended = sqlite3_extended_errcode(db);
  sqlite3_close_v2(db);
  throw engineError(extended ? extended : check, msg);
}

}  // namespace

Database::Database(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

Database::~Database() {
  idle_.clear();
  if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<Database> Database::openExisting(const std::filesystem::path& file, bool readOnly) {
  requireFile(file);
  sqlite3* db =
      openConnection(file.string(), readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
  sqlite3_busy_timeout(db, 5000);
  readSchema(db);
  // The engine opens a file it may not write for reading only, and says so nowhere else: every
  // write would then fail one by one.
  if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close_v2(db);
    throw engineError(SQLITE_READONLY, "attempt to write a readonly database");
  }
  configure(db, readOnly);
  return std::unique_ptr<Database>(new Database(db, file));
}

std::unique_ptr<Database> Database::openImmutable(const std::filesystem::path& file) {
  requireFile(file);
  sqlite3* db =
      openConnection(fileAddress(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  sqlite3_extended_result_codes(db, 1);
  readSchema(db);
  return std::unique_ptr<Database>(new Database(db, file));
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& file) {
  return openExisting(file, false);
}

std::unique_ptr<Database> Database::openReadOnly(const std::filesystem::path& file) {
  return openExisting(file, true);
}

std::unique_ptr<Database> Database::create(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) throw DbError(3204, "Database already exists.");
  sqlite3* db = openConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  configure(db, false);
  return std::unique_ptr<Database>(new Database(db, file));
}

void Database::fail(int code) {
  const int extended = sqlite3_extended_errcode(db_);
  failWith(engineError(extended ? extended : code, sqlite3_errmsg(db_)));
}

void Database::failWith(DbError error) {
  if (error.stopsWork() && transactions_ > 0 && !broken_) broken_ = error;
  throw error;
}

void Database::endTransaction() {
  if (transactions_ == 0 || --transactions_ > 0) return;
  broken_.reset();
  // A transaction the engine still holds once the outermost one has ended (its end failed) is
  // taken back, so that nothing of it lands with a later write.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

CachedStatement Database::prepare(std::string_view nativeSql) {
  std::string key(nativeSql);
  if (auto it = idle_.find(key); it != idle_.end()) {
    std::unique_ptr<Statement> statement = std::move(it->second.statement);
    idle_.erase(it);
    return CachedStatement(*this, std::move(key), std::move(statement));
  }
  auto statement = std::make_unique<Statement>(*this, nativeSql);
  return CachedStatement(*this, std::move(key), std::move(statement));
}

void Database::giveBack(std::string nativeSql, std::unique_ptr<Statement> statement) {
  statement->reset();
  // A second copy of a text checked out twice (nested) is not kept.
  if (idle_.contains(nativeSql)) return;
  if (idle_.size() >= kIdleStatements) {
    auto oldest = idle_.begin();
    for (auto it = idle_.begin(); it != idle_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    idle_.erase(oldest);
  }
  idle_.emplace(std::move(nativeSql), Idle{std::move(statement), ++uses_});
}

CachedStatement& CachedStatement::operator=(CachedStatement&& other) noexcept {
  if (this != &other) {
    giveBack();
    db_ = other.db_;
    sql_ = std::move(other.sql_);
    statement_ = std::move(other.statement_);
  }
  return *this;
}

CachedStatement::~CachedStatement() {
  giveBack();
}

void CachedStatement::giveBack() {
  if (!statement_) return;
  try {
    db_->giveBack(std::move(sql_), std::move(statement_));
  } catch (...) {
    // Nothing to give back to after a failure here: the statement is finalized instead.
  }
  statement_.reset();
}

QueryResult Database::query(std::string_view sql, const std::vector<Value>& params) {
  const CachedStatement st = prepare(translateQuery(sql));
  st->bind(params);
  std::vector<std::string> names;
  const int n = st->columnCount();
  names.reserve(n);
  for (int i = 0; i < n; ++i) names.push_back(st->columnName(i));
  std::vector<std::vector<Value>> rows;
  while (st->step()) {
    std::vector<Value> row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row.push_back(st->column(i));
    rows.push_back(std::move(row));
  }
  return QueryResult(std::move(names), std::move(rows));
}

void Database::execute(std::string_view sql, const std::vector<Value>& params) {
  const CachedStatement st = prepare(translateQuery(sql));
  st->bind(params);
  while (st->step()) {
  }
}

void Database::executeNative(std::string_view sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    const int extended = sqlite3_extended_errcode(db_);
    failWith(engineError(extended ? extended : rc, msg));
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

std::string Database::checkIntegrity(bool quick) {
  Statement st(*this, quick ? "PRAGMA quick_check" : "PRAGMA integrity_check");
  std::string found;
  while (st.step()) {
    if (!found.empty()) found += "\n";
    found += valueText(st.column(0));
  }
  return found;
}

bool Database::hasTable(std::string_view name) {
  const CachedStatement st =
      prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
  st->bind({Value(std::string(name))});
  return st->step();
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
  if (db_.broken_ && !sqlite3_stmt_readonly(stmt_)) throw *db_.broken_;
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
  ++db_->transactions_;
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
  if (db_->broken_) {
    const DbError cause = *db_->broken_;
    rollback();
    throw cause;
  }
  // A failure here leaves the transaction open: it is rolled back when this object goes.
  db_->executeNative("RELEASE " + name_);
  open_ = false;
  db_->endTransaction();
}

void Transaction::rollback() {
  if (!open_) return;
  open_ = false;
  const bool broken = db_->broken_.has_value();
  try {
    db_->executeNative("ROLLBACK TO " + name_ + "; RELEASE " + name_);
  } catch (const DbError&) {
    db_->endTransaction();
    // After a broken transaction the engine may have rolled back already: its savepoint is gone,
    // and the failure that broke it has been told.
    if (!broken) throw;
    return;
  }
  db_->endTransaction();
}

}  // namespace korvane
