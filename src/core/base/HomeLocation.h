#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

// Where the application home came from.
enum class HomeSource {
  Given,          // --home or KORVANE_HOME
  ProgramFolder,  // the executable's own folder, laid out as a home (the build, a portable copy)
  UserData,       // the person's data folder, for an installed program
};

// What the choice of the home depends on, read from the process and the disk.
struct HomeFacts {
  std::optional<std::filesystem::path> option;  // --home
  std::string environment;                      // KORVANE_HOME
  std::filesystem::path executableDir;
  bool executableDirWritable = false;
  bool executableDirHoldsHome = false;
  bool sharedFolderHoldsHome = false;  // ../share/korvane beside the executable's folder
  std::string xdgDataHome;
  std::string userHome;  // HOME
};

struct HomeLocation {
  std::filesystem::path home;
  HomeSource source = HomeSource::Given;
  // Where the shipped files (templates, settings, pictures, help) that a home lacks come from.
  std::filesystem::path sharedFiles;
};

// --home, then KORVANE_HOME, then the executable's folder when it is writable and laid out as a
// home, then the person's data folder: $XDG_DATA_HOME/korvane, else ~/.local/share/korvane.
// The shipped files come from the executable's folder when it is laid out as a home, else from
// ../share/korvane beside it, so that an installed tree works from any root.
HomeLocation chooseHome(const HomeFacts& facts);

// A folder laid out as an application home holds at least Data/ and Settings/.
bool holdsHomeLayout(const std::filesystem::path& folder);

// The shipped files of an installed program, beside its executable's folder.
std::filesystem::path installedSharedFolder(const std::filesystem::path& executableDir);

// The facts of this process: its environment, and the executable's folder on disk.
HomeFacts readHomeFacts(const std::optional<std::filesystem::path>& option,
                        const std::filesystem::path& executableDir);

inline HomeLocation locateHome(const std::optional<std::filesystem::path>& option,
                               const std::filesystem::path& executableDir) {
  return chooseHome(readHomeFacts(option, executableDir));
}

}  // namespace korvane
