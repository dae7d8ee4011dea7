#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/base/AppPaths.h"
#include "core/base/CalendarDate.h"
#include "core/base/DayClock.h"
#include "core/base/HandicapSettings.h"
#include "core/base/JobGate.h"
#include "core/base/Product.h"
#include "core/base/Track.h"
#include "core/db/TrackDatabase.h"
#include "core/db/TrackLock.h"

namespace korvane {

class UserPort;

// The state one run of the program shares between its parts: the track, the open
// database, the settings, the run flag and the gate of its long jobs. One run serves one track.
struct Session {
  Session(AppPaths paths, UserPort& port, DayClock clock)
      : paths(std::move(paths)), port(&port), clock(std::move(clock)) {}

  AppPaths paths;
  UserPort* port;
  DayClock clock;  // what the program takes as today

  // The date taken as today, read at each use: it moves on at midnight unless it was fixed.
  CalendarDate today() const { return clock.today(); }

  int TrackIndex = 0;
  std::string TrackName = "Derby Lane";
  std::string AppTitle = kProductName;
  // How this program names itself to another that finds the track taken ("korvane-cli results
  // fill").
  std::string programName = kProductName;
  // The track's lock: one process at a time works on a track's database. Taken before its files
  // are touched (ClaimTheTrack) and held to the end of the run.
  std::optional<TrackLock> trackLock;
  bool FillingDatabase = false;
  // One long job at a time on the database (a backtest among them: jobs.running() tells).
  JobGate jobs;

  std::unique_ptr<TrackDatabase> db;  // dbTrack and its six recordsets
  HandicapSettings settings;
  std::set<std::string> reportedSettings;  // bad settings keys already told to the person

  // Set by the front end: refreshes the Options menu after the settings load.
  std::function<void()> UpdateMenus;
  // The start-up catch-up of the results download; empty until that download exists.
  std::function<void(Session&)> AutoUpdateDatabase;

  // The track of TrackIndex, with its traits.
  Track track() const { return Track(TrackIndex); }
  void selectTrack(Track track);
  std::filesystem::path trackDatabaseFile() const { return paths.trackDatabase(track()); }
  std::filesystem::path handicapFile() const { return paths.handicapFile(track()); }
  // A connection of its own to the track's database, for work on another thread: it reads what
  // the session's connection has committed and writes nothing (a connection belongs to one
  // thread). Throws DbError as Database::openReadOnly.
  std::unique_ptr<Database> readOnlyConnection() const {
    return Database::openReadOnly(trackDatabaseFile());
  }
};

// " - " + track + " - " + title + " " + version, appended to window captions.
std::string CaptionSuffix(const Session& s);

}  // namespace korvane
