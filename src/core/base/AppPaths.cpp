/*
 * Builds the application's file paths: the executable's folder through the Linux /proc/self/exe
 * link, falling back to the working directory, and per-track file names from the track's index.
 */
#include "core/base/AppPaths.h"

#include <system_error>

namespace korvane {

std::filesystem::path AppPaths::executableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

std::filesystem::path AppPaths::trackBase(Track track, const char* ending) const {
  return dataFolder() / ("Korvane Track " + std::to_string(track.index()) + ending);
}

std::filesystem::path AppPaths::handicapFile(Track track) const {
  return settingsFolder() / ("handicap" + std::to_string(track.index()) + ".ini");
}

}  // namespace korvane
