#pragma once

#include <filesystem>
#include <vector>

#include "core/base/Track.h"

namespace korvane {

class AppPaths;

// Gives a track its database and handicap settings from the templates where they are absent.
// Never overwrites. Returns the files it created; throws std::runtime_error with the
// program's message when a template is missing or a copy fails.
std::vector<std::filesystem::path> initTrackFiles(const AppPaths& paths, Track track);

}  // namespace korvane
