#pragma once

#include <filesystem>

#include "core/base/Track.h"

namespace korvane {

// The application home: every file the program reads or writes lives below it.
class AppPaths {
 public:
  explicit AppPaths(std::filesystem::path home) : home_(std::move(home)) {}

  // The folder of the running executable.
  static std::filesystem::path executableDir();

  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path dataFolder() const { return home_ / "Data"; }
  std::filesystem::path settingsFolder() const { return home_ / "Settings"; }
  std::filesystem::path picksFolder() const { return home_ / "Picks"; }
  std::filesystem::path picturesFolder() const { return home_ / "Pictures"; }
  std::filesystem::path helpFolder() const { return home_ / "help"; }

  // "Korvane Track N" in the Data folder, with the ending given.
  std::filesystem::path trackBase(Track track, const char* ending) const;
  std::filesystem::path trackDatabase(Track track) const { return trackBase(track, ".mdb"); }
  std::filesystem::path trackBackup(Track track) const { return trackBase(track, ".bak"); }
  std::filesystem::path compactTarget(Track track) const { return trackBase(track, "2.mdb"); }
  // The file whose lock gives one process the track's database.
  std::filesystem::path trackLock(Track track) const { return trackBase(track, ".lock"); }
  // Stands beside the track's database while its creation has steps left to do.
  std::filesystem::path trackCreationMarker(Track track) const {
    return trackBase(track, ".creating");
  }
  std::filesystem::path templateDatabase() const { return dataFolder() / "Generic.mdb"; }
  std::filesystem::path handicapFile(Track track) const;
  std::filesystem::path handicapTemplate() const { return settingsFolder() / "generic.ini"; }
  std::filesystem::path globalSettings() const { return home_ / "settings.ini"; }
  std::filesystem::path helpTopic(const char* topic) const { return helpFolder() / topic; }

 private:
  std::filesystem::path home_;
};

}  // namespace korvane
