#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace korvane {

// The application home: every file the program reads or writes lives below it.
class AppPaths {
 public:
  explicit AppPaths(std::filesystem::path home) : home_(std::move(home)) {}

  // --home wins, then KORVANE_HOME, then the folder of the executable.
  static AppPaths resolve(const std::optional<std::filesystem::path>& homeOption,
                          const std::filesystem::path& executableDir);
  // The folder of the running executable.
  static std::filesystem::path executableDir();

  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path dataFolder() const { return home_ / "Data"; }
  std::filesystem::path settingsFolder() const { return home_ / "Settings"; }
  std::filesystem::path picksFolder() const { return home_ / "Picks"; }
  std::filesystem::path picturesFolder() const { return home_ / "Pictures"; }
  std::filesystem::path helpFolder() const { return home_ / "help"; }

  // "Korvane Track N" in the Data folder, with the ending given.
  std::filesystem::path trackBase(int track, const char* ending) const;
  std::filesystem::path trackDatabase(int track) const { return trackBase(track, ".mdb"); }
  std::filesystem::path trackBackup(int track) const { return trackBase(track, ".bak"); }
  std::filesystem::path compactTarget(int track) const { return trackBase(track, "2.mdb"); }
  std::filesystem::path templateDatabase() const { return dataFolder() / "Generic.mdb"; }
  std::filesystem::path handicapFile(int track) const;
  std::filesystem::path handicapTemplate() const { return settingsFolder() / "generic.ini"; }
  std::filesystem::path globalSettings() const { return home_ / "settings.ini"; }
  std::filesystem::path helpTopic(const char* topic) const { return helpFolder() / topic; }

 private:
  std::filesystem::path home_;
};

// Makes the home's folders and puts back any shipped file that is missing (templates,
// settings, pictures, help), copying from the install folder; the database template is
// written from the schema when the install has none. Returns the files it restored.
std::vector<std::filesystem::path> prepareHome(const AppPaths& paths,
                                               const std::filesystem::path& installDir);

}  // namespace korvane
