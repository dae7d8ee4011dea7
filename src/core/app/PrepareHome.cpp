#include "core/app/PrepareHome.h"

#include <system_error>

#include "core/base/AppPaths.h"
#include "core/db/Schema.h"

namespace korvane {

namespace {

void restoreFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::vector<std::filesystem::path>& restored) {
  std::error_code ec;
  if (std::filesystem::exists(to, ec) || !std::filesystem::exists(from, ec)) return;
  std::filesystem::copy_file(from, to, ec);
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
  if (!std::filesystem::exists(paths.templateDatabase(), ec)) {
    writeTemplateDatabase(paths.templateDatabase());
    restored.push_back(paths.templateDatabase());
  }
  return restored;
}

}  // namespace korvane
