#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "core/db/Rotation.h"

namespace korvane {

struct Session;

enum class ClaimOutcome {
  Claimed,     // this process holds the track
  InUse,       // another program holds it
  Unwritable,  // the database or its folder cannot be written
  Failed,      // the lock or the repair of the files failed
};

struct ClaimResult {
  ClaimOutcome outcome;
  std::string message;  // what to tell the person, unless Claimed
};

// Takes the track for this process before its files are touched: the lock beside its database,
// held until the session ends, then the repair of an exit that a crash cut short (told to the
// person). While another program holds the track, waits up to `wait` for it (the session's
// status says so), then refuses with a message that names that program. A database or folder
// that cannot be written is refused too. Does nothing when the session holds the track already.
ClaimResult ClaimTheTrack(Session& s, std::chrono::milliseconds wait = {});

enum class OpenOutcome {
  Opened,
  Missing,     // no database file: the track is used for the first time
  Failed,      // the file exists but would not open; it must never be overwritten
  InUse,       // another program holds the track
  Unwritable,  // the database or its folder cannot be written: never opened read-only
};

struct OpenResult {
  OpenOutcome outcome;
  std::string error;    // number and description of the failure, for Failed
  std::string message;  // what to tell the person, for Failed, InUse and Unwritable
};

// Claims the track (unless the session holds it already), opens its database and its six
// recordsets, then (unless a new database is being filled) runs the catch-up of the results
// download.
OpenResult OpenTheDatabase(Session& s);

// Message for a database file that exists but would not open; it names the backup beside it
// when that one is intact.
std::string openFailureMessage(const std::filesystem::path& file, const std::string& error,
                               const std::optional<std::filesystem::path>& intactBackup = {});

// Why a database file (existing or to be made) cannot be written: the file or its folder is
// read-only. nullopt when it can.
std::optional<std::string> whyUnwritable(const std::filesystem::path& file);

// Told when the exit's rotation waits because another program holds the database open.
inline constexpr const char* kCompactionWaitsMessage =
    "Your work is saved, but the database is open in another program, so its compaction and "
    "backup wait for the next exit.";

// Closes the database and rotates its files (rotateTrackFiles): ".mdb" becomes ".bak" and a
// compacted copy, made as "2.mdb", becomes ".mdb". Any failure is reported with "Error in
// CloseTheDatabase" and leaves the database whole under its name. While another program holds
// the database open, the rotation waits for the next exit (kCompactionWaitsMessage, not a
// failure: everything committed is stored). Returns true when the rotation ran or waits.
bool CloseTheDatabase(Session& s, const RotationSteps& steps = RotationSteps::real());

// Loads the track's handicapping settings into the session and refreshes the menus.
void LoadSettings(Session& s);

}  // namespace korvane
