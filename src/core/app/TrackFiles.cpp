#include "core/app/TrackFiles.h"

#include <stdexcept>
#include <system_error>

#include "core/base/AppPaths.h"

namespace korvane {

namespace {

void copyWhereAbsent(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::vector<std::filesystem::path>& created) {
  std::error_code ec;
  if (std::filesystem::exists(to, ec)) return;
  if (!std::filesystem::is_regular_file(from, ec))
    throw std::runtime_error("The template " + from.string() + " is missing.");
  // Copy through a temporary name so that a half-copied file never stands as the real one.
  std::filesystem::path temp = to;
  temp += ".part";
  std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(temp, to, ec);
  if (ec) {
    std::filesystem::remove(temp);
    throw std::runtime_error("Could not create " + to.string() + ": " + ec.message());
  }
  created.push_back(to);
}

}  // namespace

std::vector<std::filesystem::path> initTrackFiles(const AppPaths& paths, Track track) {
  std::vector<std::filesystem::path> created;
  copyWhereAbsent(paths.templateDatabase(), paths.trackDatabase(track), created);
  copyWhereAbsent(paths.handicapTemplate(), paths.handicapFile(track), created);
  return created;
}

}  // namespace korvane
