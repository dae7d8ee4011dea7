#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db/DbError.h"
#include "core/db/QueryResult.h"
#include "core/db/Value.h"

namespace korvane {

class Statement;

// One open track database file. Queries are written in the program's classic dialect and
// translated once; values from outside are always bound as parameters (?), never spliced.
class Database {
 public:
  // Opens an existing database file for reading and writing. Throws DbError when the file
  // is missing, is not a database, or is locked.
  static std::unique_ptr<Database> open(const std::filesystem::path& file);
  // Creates a new, empty database file; fails if the file exists.
  static std::unique_ptr<Database> create(const std::filesystem::path& file);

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
  // Declared column names and types of a table, in order.
  std::vector<std::pair<std::string, std::string>> columns(std::string_view table);

  // A prepared statement in SQLite's dialect, cached for the life of the connection.
  Statement& prepare(std::string_view nativeSql);

  sqlite3* handle() const { return db_; }
  const std::filesystem::path& file() const { return file_; }

  [[noreturn]] void fail(int code) const;

 private:
  Database(sqlite3* db, std::filesystem::path file);

  sqlite3* db_;
  std::filesystem::path file_;
  std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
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

// Groups writes so that they land whole or not at all. Nests (savepoints). Rolls back when
// destroyed without commit().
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
