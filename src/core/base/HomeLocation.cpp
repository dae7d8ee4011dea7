/*
 * Decides where the application home and the shipped files live. readHomeFacts gathers the
 * environment, the user's home folder and what the executable's folder holds on disk into a
 * HomeFacts. chooseHome then picks from those facts alone, so it can be given any set of facts.
 */
#include "core/base/HomeLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace korvane {

namespace {

// An unset variable and an empty one both give "".
std::string environmentText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// HOME is tried first. The password database entry of the real user id is consulted only when HOME
// is empty.
std::string userHomeFolder() {
  std::string home = environmentText("HOME");
  if (home.empty())
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) home = entry->pw_dir;
  return home;
}

}  // namespace

HomeLocation chooseHome(const HomeFacts& facts) {
  HomeLocation where;
  where.sharedFiles = facts.executableDir;
  // Shared files leave the executable's folder only when that folder is not laid out as a home and
  // ../share/korvane is.
  if (!facts.executableDirHoldsHome && facts.sharedFolderHoldsHome)
    where.sharedFiles = installedSharedFolder(facts.executableDir);

  // An empty --home counts as not given. The source stays at its default, Given.
  if (facts.option && !facts.option->empty()) {
    where.home = std::filesystem::absolute(*facts.option);
    return where;
  }
  if (!facts.environment.empty()) {
    where.home = std::filesystem::absolute(facts.environment);
    return where;
  }
  // A relative XDG_DATA_HOME is to be ignored, as an unset one.
  const std::filesystem::path xdg(facts.xdgDataHome);
  const bool useXdg = xdg.is_absolute();
  // The program folder is also the last resort when there is neither an absolute XDG_DATA_HOME nor
  // a home folder, since no data folder can be built. Otherwise XDG_DATA_HOME=/d gives /d/korvane,
  // and HOME=/h gives /h/.local/share/korvane.
  if ((facts.executableDirWritable && facts.executableDirHoldsHome) ||
      (!useXdg && facts.userHome.empty())) {
    where.home = facts.executableDir;
    where.source = HomeSource::ProgramFolder;
    return where;
  }
  where.home =
      (useXdg ? xdg : std::filesystem::path(facts.userHome) / ".local" / "share") / "korvane";
  where.source = HomeSource::UserData;
  return where;
}

bool holdsHomeLayout(const std::filesystem::path& folder) {
  // A check that fails with an error counts as not a folder.
  std::error_code ec;
  return std::filesystem::is_directory(folder / "Data", ec) &&
         std::filesystem::is_directory(folder / "Settings", ec);
}

std::filesystem::path installedSharedFolder(const std::filesystem::path& executableDir) {
  // For example, /usr/bin becomes /usr/share/korvane.
  return (executableDir / ".." / "share" / "korvane").lexically_normal();
}

HomeFacts readHomeFacts(const std::optional<std::filesystem::path>& option,
                        const std::filesystem::path& executableDir) {
  HomeFacts facts;
  facts.option = option;
  facts.environment = environmentText("KORVANE_HOME");
  facts.executableDir = executableDir;
  // access() checks against the real user id.
  facts.executableDirWritable = ::access(executableDir.c_str(), W_OK) == 0;
  facts.executableDirHoldsHome = holdsHomeLayout(executableDir);
  facts.sharedFolderHoldsHome = holdsHomeLayout(installedSharedFolder(executableDir));
  facts.xdgDataHome = environmentText("XDG_DATA_HOME");
  facts.userHome = userHomeFolder();
  return facts;
}

}  // namespace korvane
