/*
 * Finds the application home and fills it. resolve picks the home folder, with executableDir as
 * the last fallback, and the path helpers build every file name below that home. prepareHome
 * creates the home's folders and copies shipped files from an install folder laid out the same
 * way. restoreFile and restoreFolder never overwrite anything, so a person's own files survive
 * every start. The returned list names only the files that were actually written.
 */
#include "core/app/AppPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "core/db/Schema.h"

namespace korvane {

AppPaths AppPaths::resolve(const std::optional<std::filesystem::path>& homeOption,
                           const std::filesystem::path& executableDir) {
  // An empty --home counts as absent and falls through to KORVANE_HOME. Both given paths are made
  // absolute against the current directory, while the executable folder is used as it comes.
  if (homeOption && !homeOption->empty()) return AppPaths(std::filesystem::absolute(*homeOption));
  if (const char* env = std::getenv("KORVANE_HOME"); env && *env)
    return AppPaths(std::filesystem::absolute(env));
  return AppPaths(executableDir);
}

std::filesystem::path AppPaths::executableDir() {
  std::error_code ec;
  // Reading /proc/self/exe works only where procfs exists; on any error the current directory is
  // used instead.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

std::filesystem::path AppPaths::trackBase(int track, const char* ending) const {
  // Example: track 3 with ".mdb" gives Data/Korvane Track 3.mdb, and the ending "2.mdb" gives
  // Data/Korvane Track 32.mdb.
  return dataFolder() / ("Korvane Track " + std::to_string(track) + ending);
}

std::filesystem::path AppPaths::handicapFile(int track) const {
  return settingsFolder() / ("handicap" + std::to_string(track) + ".ini");
}

namespace {

void restoreFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::vector<std::filesystem::path>& restored) {
  std::error_code ec;
  // An existing destination is never replaced and a missing source is skipped; exists reports
  // false when it fails with an error code.
  if (std::filesystem::exists(to, ec) || !std::filesystem::exists(from, ec)) return;
  std::filesystem::copy_file(from, to, ec);
  // Only a successful copy is listed; a failed copy leaves no trace in the result.
  if (!ec) restored.push_back(to);
}

void restoreFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::vector<std::filesystem::path>& restored) {
  std::error_code ec;
  if (!std::filesystem::is_directory(from, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(from, ec))
    if (entry.is_regular_file()) restoreFile(entry.path(), to / entry.path().filename(), restored);
}

}  // namespace

std::vector<std::filesystem::path> prepareHome(const AppPaths& paths,
                                               const std::filesystem::path& installDir) {
  std::vector<std::filesystem::path> restored;
  for (const auto& folder : {paths.dataFolder(), paths.settingsFolder(), paths.picksFolder(),
                             paths.picturesFolder(), paths.helpFolder()})
    std::filesystem::create_directories(folder);
  const AppPaths install(installDir);
  std::error_code ec;
  // When the install folder is the home itself, only the pristine settings copy applies. If
  // equivalent fails, for example because a path is missing, sameHome stays false.
  const bool sameHome = std::filesystem::equivalent(install.home(), paths.home(), ec);
  if (!sameHome) {
    restoreFile(install.templateDatabase(), paths.templateDatabase(), restored);
    restoreFile(install.handicapTemplate(), paths.handicapTemplate(), restored);
    // The install keeps a pristine settings.ini apart from the one its own home may have changed.
    restoreFile(install.home() / ".shipped" / "settings.ini", paths.globalSettings(), restored);
    restoreFile(install.globalSettings(), paths.globalSettings(), restored);
    restoreFolder(install.picturesFolder(), paths.picturesFolder(), restored);
    restoreFolder(install.helpFolder(), paths.helpFolder(), restored);
  } else {
    restoreFile(install.home() / ".shipped" / "settings.ini", paths.globalSettings(), restored);
  }
  // This runs in both branches, so a home left without a template database gets one written from
  // the schema.
  if (!std::filesystem::exists(paths.templateDatabase(), ec)) {
    writeTemplateDatabase(paths.templateDatabase());
    restored.push_back(paths.templateDatabase());
  }
  return restored;
}

}  // namespace korvane
