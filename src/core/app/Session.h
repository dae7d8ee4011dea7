#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/app/AppPaths.h"
#include "core/app/HandicapSettings.h"
#include "core/db/CalendarDate.h"
#include "core/db/TrackDatabase.h"

namespace korvane {

class UserPort;

inline constexpr int kVersionMajor = KORVANE_VERSION_MAJOR;
inline constexpr int kVersionMinor = KORVANE_VERSION_MINOR;
inline constexpr const char* kProductName = "Korvane";
inline constexpr const char* kCompanyName = "Korvane Software";
inline constexpr const char* kLegalCopyright = "Copyright (C) 2026 Korvane Software";

// The state one run of the program shares between its parts: the track, the open
// database, the settings and the run flags. One run serves one track.
struct Session {
  Session(AppPaths paths, UserPort& port, CalendarDate today)
      : paths(std::move(paths)), port(&port), today(today) {}

  AppPaths paths;
  UserPort* port;
  CalendarDate today;  // the date the program takes as today

  int TrackIndex = 0;
  std::string TrackName = "Derby Lane";
  std::string AppTitle = kProductName;
  bool FillingDatabase = false;
  bool BacktestRunning = false;

  std::unique_ptr<TrackDatabase> db;  // dbTrack and its six recordsets
  HandicapSettings settings;
  std::set<std::string> reportedSettings;  // bad settings keys already told to the person

  // Set by the front end: refreshes the Options menu after the settings load.
  std::function<void()> UpdateMenus;
  // The start-up catch-up of the results download; empty until that download exists.
  std::function<void(Session&)> AutoUpdateDatabase;

  void selectTrack(int index);
  std::filesystem::path trackDatabaseFile() const { return paths.trackDatabase(TrackIndex); }
  std::filesystem::path handicapFile() const { return paths.handicapFile(TrackIndex); }
};

// " - " + track + " - " + title + " " + version, appended to window captions.
std::string CaptionSuffix(const Session& s);

}  // namespace korvane
