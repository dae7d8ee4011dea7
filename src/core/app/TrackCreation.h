#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/results/PageFetch.h"

namespace korvane {

struct Session;

// What the creation window shows while a track's database is made: its label and its
// progress bar. Either may be left empty.
struct CreationObserver {
  std::function<void(const std::string& text)> status;
  std::function<void(int value, int maximum)> progress;
};

enum class CreationOutcome {
  Created,          // filled, rated and open; the settings loaded
  DatabaseExists,   // refused: the track's database file exists and is left as it is
  TemplateMissing,  // a template is missing; nothing was copied
  CopyFailed,       // a copy failed; what this creation had copied was taken back
  OpenFailed,       // the new database would not open: the program must end
};

struct CreationResult {
  CreationOutcome outcome = CreationOutcome::Created;
  // What the person was told when the creation did not go through.
  std::string message;
  // Where an earlier backup of the track was kept, when the new backup took its name.
  std::filesystem::path keptBackup;
};

// The pause after each of the last three status texts, so each can be read.
inline constexpr int kCreationPauseMs = 2000;

// The first use of a track: gives it a database and a backup from the template and a handicap
// file from generic.ini, fills the database with the last 180 days of results (one progress
// step per day), rates the kennels and saves the speed adjustments by post, with the window's
// status texts in order and its pauses asked of the session's port. Starts with the texts the
// window shows when it loads, so a front end without that window shows them too. Ends with the
// database open and FillingDatabase clear.
//
// Only for a track whose database file does not exist: an existing file (even one that will
// not open) is never touched, and the call is refused. A backup file left without its database
// is kept under a new name rather than overwritten. Refusals and failures are told through the
// session's port; a failure of the database during the fill or the statistics reaches the
// caller as an exception (DbError), with FillingDatabase cleared.
CreationResult StartFill(Session& s, PageFetcher fetch, const CreationObserver& observer);

}  // namespace korvane
