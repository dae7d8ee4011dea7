#pragma once

#include <filesystem>
#include <vector>

#include "core/base/Track.h"

namespace korvane {

class AppPaths;

// A file moved out of the way to a free name beside it.
struct KeptAside {
  std::filesystem::path from;
  std::filesystem::path to;
};

// What initTrackFiles did.
struct MadeTrackFiles {
  std::vector<std::filesystem::path> created;
  std::vector<KeptAside> keptAside;
};

// A backup (".bak") or compacted copy ("2.mdb") that stands without its database, which the
// repair at the track's claim could not restore it from, moved to a free name beside it
// (".old.bak", ".old2.bak", ...): a new database never stands beside it, where the next exit
// would overwrite it. Throws std::filesystem::filesystem_error when a move fails.
std::vector<KeptAside> keepLeftoversAside(const AppPaths& paths, Track track);

// Gives a track its database and handicap settings from the templates where they are absent
// (after keepLeftoversAside, when it makes the database). Never overwrites. Throws
// std::runtime_error with the program's message when a template is missing, the database
// template is damaged, or a copy fails.
// The track must be claimed (ClaimTheTrack): its repair restores a database before any is made.
MadeTrackFiles initTrackFiles(const AppPaths& paths, Track track);

}  // namespace korvane
