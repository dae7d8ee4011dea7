#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/ConsolePort.h"
#include "core/base/HomeLocation.h"
#include "core/db/Session.h"

namespace korvane {

// A refusal or failure the command reports with the program's message; exit code 1.
struct CommandFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Stores what a command wrote and closes the database with its exit rotation.
void closeDatabase(Session& s);

// The session's person replaced for one step of a command, however the step ends.
class ScopedPort {
 public:
  ScopedPort(Session& s, UserPort& port) : s_(s), was_(s.port) { s.port = &port; }
  ~ScopedPort() { s_.port = was_; }
  ScopedPort(const ScopedPort&) = delete;
  ScopedPort& operator=(const ScopedPort&) = delete;

 private:
  Session& s_;
  UserPort* was_;
};

// What every command shares: the global options, the terminal, and the session on the
// chosen track, made when a command first needs it.
class CliContext {
 public:
  CliContext(std::ostream& out, std::ostream& err, std::istream& in) : out(out), err(err), in(in) {}

  std::ostream& out;
  std::ostream& err;
  std::istream& in;

  std::string homeOption;
  std::string trackOption = "0";
  std::string todayOption;
  bool yes = false;
  // How long to wait for another program that holds the track; 0 refuses at once.
  int waitSeconds = 0;
  // The command as given ("results fill"), for the track's lock file.
  std::string command;

  // The session with its paths, track and today set; the home prepared. No database open yet.
  Session& session();
  // The session holding the track (ClaimTheTrack): fails when another program holds it (after
  // --wait) or its database cannot be written. Every command that touches the track's files
  // claims it first.
  Session& claimedSession();
  // The session with the track's database open; fails when it does not exist or will not open.
  Session& openSession();
  ConsolePort& port();
  // The version and where the application home is, without making it.
  std::string versionText() const;

 private:
  HomeLocation homeLocation() const;

  std::unique_ptr<ConsolePort> port_;
  std::unique_ptr<Session> session_;
};

// Closes the database with its exit rotation after a failure, which is told already.
void abandonDatabase(Session& s);

// Runs a command's work and closes the database with its exit rotation, also after a failure.
template <typename Work>
void withDatabase(Session& s, Work&& work) {
  try {
    work();
  } catch (...) {
    abandonDatabase(s);
    throw;
  }
  closeDatabase(s);
}

}  // namespace korvane
