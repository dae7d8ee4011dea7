#include "cli/CliContext.h"

#include <unistd.h>

#include <iostream>

#include "core/app/PrepareHome.h"
#include "core/base/AppPaths.h"
#include "core/base/Track.h"
#include "core/db/DatabaseLifecycle.h"

namespace korvane {

ConsolePort& CliContext::port() {
  if (!port_) port_ = std::make_unique<ConsolePort>(out, err, in, yes, isatty(STDERR_FILENO) != 0);
  return *port_;
}

Session& CliContext::session() {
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
  std::optional<std::filesystem::path> home;
  if (!homeOption.empty()) home = homeOption;
  AppPaths paths = AppPaths::resolve(home, AppPaths::executableDir());
  prepareHome(paths, AppPaths::executableDir());
  session_ = std::make_unique<Session>(std::move(paths), port(), std::move(today));
  session_->selectTrack(*track);
  return *session_;
}

Session& CliContext::openSession() {
  Session& s = session();
  if (s.db) return s;
  const OpenResult r = OpenTheDatabase(s);
  switch (r.outcome) {
    case OpenOutcome::Opened:
      break;
    case OpenOutcome::Missing:
      throw CommandFailed("There is no race database for " + s.TrackName + " yet (" +
                          s.trackDatabaseFile().string() + ").  Run 'korvane-cli --track " +
                          std::to_string(s.TrackIndex) + " init' first.");
    case OpenOutcome::Failed:
      throw CommandFailed(openFailureMessage(s.trackDatabaseFile(), r.error));
  }
  LoadSettings(s);
  return s;
}

void closeDatabase(Session& s) {
  if (s.db && !CloseTheDatabase(s)) throw CommandFailed("The database was not closed cleanly.");
}

}  // namespace korvane
