#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/Track.h"

namespace korvane {

class AppPaths;

// The file steps of the exit's rotation, replaceable so that tests can make any of them fail.
// Each throws std::filesystem::filesystem_error (or NumberedError) on failure.
struct RotationSteps {
  // Writes a compacted copy of the closed database to a new file.
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> compact;
  // Gives a file a second name (a copy where the folder cannot hold two names for one file).
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> link;
  // Renames, replacing a file of the new name in one step.
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> rename;

  static RotationSteps real();
};

// The rotation did not start because another program (a database browser, a backup tool, a
// script) holds the database open: its file may not be replaced under it, nor its log folded in
// while it reads. Nothing was changed; everything committed stays in the database.
struct DatabaseHeldElsewhere : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether a process other than this one holds the database file open (the engine keeps a
// shared lock on it for every open connection).
bool openElsewhere(const std::filesystem::path& database);

// Rotates the files of the closed database: a compacted copy is made as "2.mdb", the database
// becomes the backup ".bak" and the compacted copy the database ".mdb". Ordered so that a whole
// database stands under the ".mdb" name at every moment: the copy is whole, checked and on the
// disk before it takes its name, the backup is a second name of the database, and the copy
// replaces the database in one rename. Throws at the first step that fails; the database is
// then untouched. Throws DatabaseHeldElsewhere, before any step, while another program holds
// the database open.
//
// For the crash tests, the environment variable KORVANE_KILL_IN_ROTATION=N kills the process
// at the N-th point of the rotation: 1 before the compacted copy takes its name, 2 before the
// backup's second name is made, 3 before it becomes ".bak", 4 before the copy replaces the
// database, 5 just after.
void rotateTrackFiles(const AppPaths& paths, Track track, const RotationSteps& steps);

// Puts right the files of a rotation that a crash cut short, before the database is opened:
// a compacted copy that is whole finishes the rotation, or becomes the database when the
// database is missing; a missing database is otherwise restored from its backup. Every file is
// checked before it is trusted; one that fails is left where it is. Returns what the person
// should be told (nothing when nothing was lost or changed that they would notice).
std::vector<std::string> repairTrackFiles(const AppPaths& paths, Track track,
                                          const RotationSteps& steps = RotationSteps::real());

// Why a file cannot be trusted as a track database (it does not open, is damaged, or lacks a
// table of the track); nullopt when it can. The file must not be in use.
std::optional<std::string> trackDatabaseFault(const std::filesystem::path& file);

}  // namespace korvane
