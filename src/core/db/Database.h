#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db/DbError.h"
#include "core/db/QueryResult.h"
#include "core/db/Value.h"

namespace korvane {

class Statement;
class CachedStatement;

// One connection to a track database file. Queries are written in the program's classic
// dialect and translated once; values from outside are always bound as parameters (?), never
// spliced.
//
// A connection belongs to one thread at a time. It is opened without SQLite's own mutex, so two
// threads must never use the same Database, nor its statements or recordsets, at once; a
// connection may be handed to another thread only when the first has stopped using it. Work on
// a worker thread opens a connection of its own (openReadOnly), which sees what the window
// thread's connection has committed.
class Database {
 public:
  // Opens an existing database file for reading and writing, with write-ahead logging. Throws
  // DbError when the file is missing, is not a database, is locked, or refuses the journal.
  static std::unique_ptr<Database> open(const std::filesystem::path& file);
  // Opens an existing database file for reading only: any write through it fails (DbError).
  // For workers beside the window thread's connection.
  static std::unique_ptr<Database> openReadOnly(const std::filesystem::path& file);
  // Creates a new, empty database file; fails if the file exists.
  static std::unique_ptr<Database> create(const std::filesystem::path& file);
  // Opens a file to read it exactly as it lies on the disk: no lock, no journal, no log beside
  // it is read or made. Only for a file that nothing writes meanwhile (a backup looked at under
  // the track's lock).
  static std::unique_ptr<Database> openImmutable(const std::filesystem::path& file);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs a SELECT; an aggregate over no rows gives an empty cell.
  QueryResult query(std::string_view sql, const std::vector<Value>& params = {});
  // Runs a statement that returns no rows.
  void execute(std::string_view sql, const std::vector<Value>& params = {});
  // Same, in SQLite's own dialect, without translation (schema, pragmas).
  void executeNative(std::string_view sql);

  std::int64_t lastInsertRowId() const;
  // Writes a compacted copy to a new file (which must not exist).
  void compactInto(const std::filesystem::path& destination);
  // Whether a table of that name exists.
  bool hasTable(std::string_view name);
  // The engine's own check of the file's structure: "ok", or what it found wrong. The quick
  // check leaves out the comparison of indexes with their tables.
  std::string checkIntegrity(bool quick = false);
  // Declared column names and types of a table, in order.
  std::vector<std::pair<std::string, std::string>> columns(std::string_view table);

  // A prepared statement in SQLite's dialect, checked out of the connection's cache: it is the
  // holder's alone until the handle goes, then it returns to the cache for the next use of the
  // same text. Holding one while preparing others (nested queries) is safe; the handle must
  // not outlive the connection.
  CachedStatement prepare(std::string_view nativeSql);

  sqlite3* handle() const { return db_; }
  const std::filesystem::path& file() const { return file_; }

  // Throws the engine's failure (its number and text). A failure of the storage inside a
  // transaction breaks the transaction: see Transaction.
  [[noreturn]] void fail(int code);

  // How many statements the cache keeps idle; the least recently used go first beyond it.
  static constexpr std::size_t kIdleStatements = 256;

 private:
  friend class CachedStatement;
  friend class Statement;
  friend class Transaction;
  struct Idle {
    std::unique_ptr<Statement> statement;
    std::uint64_t lastUse = 0;
  };

  Database(sqlite3* db, std::filesystem::path file);
  static std::unique_ptr<Database> openExisting(const std::filesystem::path& file, bool readOnly);
  void giveBack(std::string nativeSql, std::unique_ptr<Statement> statement);
  [[noreturn]] void failWith(DbError error);
  void endTransaction();

  sqlite3* db_;
  std::filesystem::path file_;
  std::unordered_map<std::string, Idle> idle_;
  std::uint64_t uses_ = 0;
  int transactions_ = 0;  // open Transaction objects, nested
  // The storage failure that broke the open transaction: the engine may already have rolled it
  // back, so no later write may land (it would commit alone) until the transaction ends.
  std::optional<DbError> broken_;
};

// A prepared statement: bind, step, read columns. Reset on every bind().
class Statement {
 public:
  Statement(Database& db, std::string_view nativeSql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(const std::vector<Value>& params);
  // Advances to the next row; false when done.
  bool step();
  int columnCount() const;
  std::string columnName(int i) const;
  Value column(int i) const;
  void reset();

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// A statement checked out of its connection's cache (Database::prepare). Move-only; reset and
// given back when destroyed.
class CachedStatement {
 public:
  CachedStatement(CachedStatement&& other) noexcept = default;
  CachedStatement& operator=(CachedStatement&& other) noexcept;
  ~CachedStatement();

  Statement& operator*() const { return *statement_; }
  Statement* operator->() const { return statement_.get(); }

 private:
  friend class Database;
  CachedStatement(Database& db, std::string nativeSql, std::unique_ptr<Statement> statement)
      : db_(&db), sql_(std::move(nativeSql)), statement_(std::move(statement)) {}
  void giveBack();

  Database* db_;
  std::string sql_;
  std::unique_ptr<Statement> statement_;
};

// Groups writes so that they land whole or not at all. Nests (savepoints). Rolls back when
// destroyed without commit().
//
// A failure of the storage (a full disk, an unwritable file) inside it breaks it: the engine may
// have rolled it back already, so every later write through the connection fails with that same
// failure, and commit() rolls back and throws it, until the outermost transaction has ended.
// The person so hears the first cause, never a later "no such savepoint".
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();
  void rollback();

 private:
  Database* db_;
  std::string name_;
  bool open_ = true;
};

}  // namespace korvane
