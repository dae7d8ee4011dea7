#include "core/base/AppPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace korvane {

AppPaths AppPaths::resolve(const std::optional<std::filesystem::path>& homeOption,
                           const std::filesystem::path& executableDir) {
  if (homeOption && !homeOption->empty()) return AppPaths(std::filesystem::absolute(*homeOption));
  if (const char* env = std::getenv("KORVANE_HOME"); env && *env)
    return AppPaths(std::filesystem::absolute(env));
  return AppPaths(executableDir);
}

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
