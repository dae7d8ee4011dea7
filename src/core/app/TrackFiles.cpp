/*
 * Moves a track's stray backup and compacted copy aside and copies the database and handicap
 * templates in where their targets are absent. When the database is absent, initTrackFiles first
 * checks the database template, then sets leftovers aside, then copies each file with
 * copyWhereAbsent; freeKeptName picks the name each leftover moves to.
 */
#include "core/app/TrackFiles.h"

#include <stdexcept>
#include <system_error>

#include "core/base/AppPaths.h"
#include "core/base/DurableFiles.h"
#include "core/db/Rotation.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {

// The first of "name.old.ext", "name.old2.ext", ... that nothing uses.
fs::path freeKeptName(const fs::path& file) {
  // For "x.bak" the tries are "x.old.bak", "x.old2.bak" and so on; the loop ends only at a name
  // that does not exist, and an error from exists counts as absent.
  for (int n = 1;; ++n) {
    const std::string old = n == 1 ? ".old" : ".old" + std::to_string(n);
    fs::path candidate =
        file.parent_path() / (file.stem().string() + old + file.extension().string());
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

bool copyWhereAbsent(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // An existing target is left as it is and reported as not made, so a repeated call skips what is
  // already there.
  if (fs::exists(to, ec)) return false;
  if (!fs::is_regular_file(from, ec))
    throw std::runtime_error("The template " + from.string() + " is missing.");
  try {
    copyThroughTemporary(from, to);
  } catch (const fs::filesystem_error& e) {
    throw std::runtime_error("Could not create " + to.string() + ": " + e.code().message());
  }
  return true;
}

}  // namespace

std::vector<KeptAside> keepLeftoversAside(const AppPaths& paths, Track track) {
  std::vector<KeptAside> kept;
  std::error_code ec;
  // With the database present, its backup and compacted copy stand beside it, so nothing is moved.
  if (fs::exists(paths.trackDatabase(track), ec)) return kept;
  for (const fs::path& file : {paths.trackBackup(track), paths.compactTarget(track)}) {
    if (!fs::exists(file, ec)) continue;
    const fs::path to = freeKeptName(file);
    renameDurably(file, to);
    kept.push_back({file, to});
  }
  return kept;
}

MadeTrackFiles initTrackFiles(const AppPaths& paths, Track track) {
  MadeTrackFiles made;
  std::error_code ec;
  if (!fs::exists(paths.trackDatabase(track), ec)) {
    if (!fs::is_regular_file(paths.templateDatabase(), ec))
      throw std::runtime_error("The template " + paths.templateDatabase().string() +
                               " is missing.");
    // A copy of a damaged template would be a database that no command can use.
    if (const auto fault = trackDatabaseFault(paths.templateDatabase()))
      throw std::runtime_error("The template " + paths.templateDatabase().string() +
                               " is damaged (" + *fault +
                               "); no race database was made from it.  Remove it, and the "
                               "program writes a new one when it next starts.");
    // Reached only after the template has passed both checks, so no leftover is moved for a
    // template that is refused.
    made.keptAside = keepLeftoversAside(paths, track);
  }
  // Only the files this call copied are listed in created.
  if (copyWhereAbsent(paths.templateDatabase(), paths.trackDatabase(track)))
    made.created.push_back(paths.trackDatabase(track));
  if (copyWhereAbsent(paths.handicapTemplate(), paths.handicapFile(track)))
    made.created.push_back(paths.handicapFile(track));
  return made;
}

}  // namespace korvane
