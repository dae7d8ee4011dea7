#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace korvane::testing {

// Another program on a database (a browser, a backup tool, a script): a process of its own that
// opens it and reads, then holds its read transaction, or only its connection, until this object
// goes; it then closes the connection as such a program does. The process is this test program
// started again (a forked copy would share the engine's record of this process's locks).
class ForeignReader {
 public:
  enum class Hold { ReadTransaction, Connection };

  ForeignReader(const std::filesystem::path& database, Hold hold) {
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(ready[1], STDOUT_FILENO);
      ::dup2(done[0], STDIN_FILENO);
      // Its own end of the line it waits on must not keep that line open.
      for (const int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
      ::setenv(kDatabaseVariable, database.c_str(), 1);
      ::setenv(kHoldVariable, hold == Hold::ReadTransaction ? "transaction" : "connection", 1);
      ::execl("/proc/self/exe", "foreign-reader", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    ::close(done[0]);
    done_ = done[1];
    char answer = 'n';
    reading_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ForeignReader(const ForeignReader&) = delete;
  ForeignReader& operator=(const ForeignReader&) = delete;
  ~ForeignReader() { leave(); }

  // Whether the other process holds the database as asked.
  bool reading() const { return reading_; }

  // Ends the other process's hold and waits for it to exit.
  void leave() {
    if (done_ >= 0) ::close(done_);
    done_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // The other process's whole life, run before main when the test program is started as one.
  static int runIfAsked() {
    const char* database = std::getenv(kDatabaseVariable);
    if (!database) return 0;
    const char* hold = std::getenv(kHoldVariable);
    const char* sql = hold && std::strcmp(hold, "transaction") == 0
                          ? "BEGIN; SELECT count(*) FROM sqlite_master;"
                          : "SELECT count(*) FROM sqlite_master;";
    sqlite3* db = nullptr;
    char answer = 'n';
    if (sqlite3_open_v2(database, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
      answer = 'y';
    (void)!::write(STDOUT_FILENO, &answer, 1);
    char ignored;
    while (::read(STDIN_FILENO, &ignored, 1) > 0) {
    }
    sqlite3_close(db);
    ::_exit(0);
  }

 private:
  static constexpr const char* kDatabaseVariable = "KORVANE_TEST_FOREIGN_READER";
  static constexpr const char* kHoldVariable = "KORVANE_TEST_FOREIGN_READER_HOLD";

  pid_t pid_ = -1;
  int done_ = -1;
  bool reading_ = false;
};

inline const int kForeignReaderRun = ForeignReader::runIfAsked();

}  // namespace korvane::testing
