#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/base/AppPaths.h"
#include "core/results/PageFetch.h"

namespace korvane {

struct Session;

enum class CreationOutcome {
  Created,          // filled, rated and open; the settings loaded
  DatabaseExists,   // refused: the track's database file exists and is left as it is
  TemplateMissing,  // a template is missing; nothing was copied
  CopyFailed,       // a copy failed; what this creation had copied was taken back
  OpenFailed,       // the new database would not open: the program must end
  Refused,          // another job runs on the session: nothing was done
  InUse,            // another program holds the track: nothing was done
};

struct CreationResult {
  CreationOutcome outcome = CreationOutcome::Created;
  // What the person was told when the creation did not go through.
  std::string message;
  // Where an earlier backup of the track was kept, when the new backup took its name.
  std::filesystem::path keptBackup;
  // Days the fill left undone (the site stopped answering): the next start's catch-up fetches
  // them. The creation ends by saying so.
  int daysMissing = 0;
};

// The pause after each of the last three status texts, so each can be read.
inline constexpr int kCreationPauseMs = 2000;

// The first use of a track: gives it a database and a backup from the template and a handicap
// file from generic.ini, fills the database with the last 180 days of results, rates the
// kennels and saves the speed adjustments by post. It runs as a job of the session's gate and
// tells the creation window's texts in order as the job's status, one progress step per day of
// the fill (0 to 180), and its pauses through the session's port. Starts with the text the
// window shows when it loads, so a front end without that window shows it too. Ends with the
// database open and FillingDatabase clear.
//
// Only for a track whose database file does not exist: the track is claimed first
// (ClaimTheTrack: refused while another program holds it, and a database its repair restores
// counts as existing); an existing file (even one that will not open) is never touched, and the
// call is refused. A backup or compacted copy left without its database is kept under a new
// name rather than overwritten. Refusals and failures are told through the
// session's port; a failure of the database during the fill or the statistics reaches the
// caller as an exception (DbError), with FillingDatabase cleared.
//
// A fill that stops early (a day the site did not answer) leaves the rest of the days to the
// catch-up of the next start; the statistics are computed from the days stored, and the
// creation ends with one message naming how many days are missing and that the next start
// fetches them.
//
// A creation that did not finish (the program was stopped or killed part way) leaves a marker
// beside the database, made before the first copy and removed after the last step. The next
// creation of the track then completes it instead of refusing: the missing copies, the days not
// yet downloaded (a catch-up from the last stored day), the kennel ratings and the speed
// adjustments.
CreationResult StartFill(Session& s, PageFetcher fetch);

// Whether the track's creation was left unfinished: the next start completes it.
bool creationUnfinished(const AppPaths& paths, Track track);

}  // namespace korvane
