/*
 * Builds the pieces every command needs, each only once. The console port is made on first use.
 * The session is made from the global options with the application home prepared, claimedSession
 * then claims the track, and openSession then opens its database. Each step calls the one before
 * it, and each reuses a session or database already present. closeDatabase and abandonDatabase end
 * a command with the database's exit rotation.
 */
#include "cli/CliContext.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "core/app/PrepareHome.h"
#include "core/app/TrackCreation.h"
#include "core/base/AppPaths.h"
#include "core/base/Product.h"
#include "core/base/Track.h"
#include "core/base/UserPort.h"
#include "core/db/DatabaseLifecycle.h"

namespace korvane {

namespace fs = std::filesystem;

ConsolePort& CliContext::port() {
  // The port is interactive only when stderr is a terminal, which decides whether status, progress
  // and waits take effect.
  if (!port_) port_ = std::make_unique<ConsolePort>(out, err, in, yes, isatty(STDERR_FILENO) != 0);
  return *port_;
}

HomeLocation CliContext::homeLocation() const {
  std::optional<std::filesystem::path> home;
  // An empty --home passes no home, so locateHome chooses the default location.
  if (!homeOption.empty()) home = homeOption;
  return locateHome(home, AppPaths::executableDir());
}

std::string CliContext::versionText() const {
  // Only locates the home and never prepares it, so --version does not create folders.
  return std::string(kProductName) + " " + kVersionText +
         "\nApplication home: " + homeLocation().home.string();
}

Session& CliContext::session() {
  // The session is made once; the track, today and home options are read only on the first call.
  if (session_) return *session_;
  const auto track = Track::parse(trackOption);
  if (!track) throw CommandFailed("Unknown track '" + trackOption + "'.");
  // Without --today, today is the machine's date at each use.
  DayClock today;
  if (!todayOption.empty()) {
    const auto parsed = CalendarDate::parse(todayOption);
    if (!parsed) throw CommandFailed("'" + todayOption + "' is not a date (M/D/YYYY).");
    today = *parsed;
  }
  const HomeLocation where = homeLocation();
  std::error_code ec;
  // The error_code overloads keep a path that cannot be examined from throwing, and exists then
  // reports false.
  if (fs::exists(where.home, ec) && !fs::is_directory(where.home, ec))
    throw CommandFailed("The application home " + where.home.string() +
                        " is a file, not a folder.  Give --home a folder (one that does not "
                        "exist yet is made).");
  AppPaths paths(where.home);
  try {
    prepareHome(paths, where.sharedFiles);
  } catch (const fs::filesystem_error& e) {
    throw CommandFailed("The application home " + where.home.string() +
                        " could not be made ready: " + e.code().message() + " (" +
                        e.path1().string() + ").");
  }
  session_ = std::make_unique<Session>(std::move(paths), port(), today);
  session_->selectTrack(*track);
  // command has been filled by the preparse callbacks set in runCli, e.g. "korvane-cli bets list".
  session_->programName = "korvane-cli" + command;
  return *session_;
}

namespace {

[[noreturn]] void refuseInUse(const std::string& message) {
  throw CommandFailed(message +
                      "  Run the command again when it has finished, or wait for it with --wait "
                      "SECONDS.");
}

}  // namespace

Session& CliContext::claimedSession() {
  Session& s = session();
  // --wait is given in seconds; 0 means refuse at once when another program holds the track.
  const ClaimResult r = ClaimTheTrack(s, std::chrono::seconds(waitSeconds));
  if (r.outcome == ClaimOutcome::InUse) refuseInUse(r.message);
  if (r.outcome != ClaimOutcome::Claimed) throw CommandFailed(r.message);
  return s;
}

Session& CliContext::openSession() {
  Session& s = claimedSession();
  // When the database is already open the session is returned as it is, so a second call neither
  // reopens the database nor reloads settings.
  if (s.db) return s;
  const OpenResult r = OpenTheDatabase(s);
  switch (r.outcome) {
    case OpenOutcome::Opened:
      break;
    case OpenOutcome::Missing:
      throw CommandFailed("There is no race database for " + s.TrackName + " yet (" +
                          s.trackDatabaseFile().string() + ").  Run 'korvane-cli --track " +
                          std::to_string(s.TrackIndex) + " init' first.");
    case OpenOutcome::InUse:
      // refuseInUse never returns, so this case cannot fall through into Failed.
      refuseInUse(r.message);
    case OpenOutcome::Failed:
    case OpenOutcome::Unwritable:
      throw CommandFailed(r.message);
  }
  LoadSettings(s);
  // An unfinished creation only warns; the command still goes on.
  if (creationUnfinished(s.paths, s.track()))
    port().message("The creation of the race database for " + s.TrackName +
                       " did not finish: run 'korvane-cli --track " + std::to_string(s.TrackIndex) +
                       " create' to complete it.",
                   Icon::Warning);
  return s;
}

void closeDatabase(Session& s) {
  // The command's work was committed before the exit's rotation, which leaves the database
  // whole when it fails: the command did its work, and a second run would do it twice.
  if (s.db && !CloseTheDatabase(s))
    s.port->message(
        "The work of this command is stored in the database; only its compaction at the end "
        "failed, as told above.  The next exit tries it again.",
        Icon::Warning);
}

void abandonDatabase(Session& s) {
  // The result is ignored, because the failure has already been told to the user.
  if (s.db) CloseTheDatabase(s);
}

}  // namespace korvane
