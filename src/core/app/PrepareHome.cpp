/*
 * Prepares the application home from an install folder. Folders are created first; then any
 * missing template, settings file or picture is copied without touching existing files. Help pages
 * are copied when missing and replaced when their content differs from the install's. copyFolder
 * walks one folder and applies whichever CopyStep it is given, restoreFile or refreshFile, so one
 * loop serves both policies. The result lists every file written or replaced.
 */
#include "core/app/PrepareHome.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/base/AppPaths.h"
#include "core/db/Schema.h"

namespace korvane {

namespace {

void restoreFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::vector<std::filesystem::path>& restored) {
  std::error_code ec;
  // The destination always wins when it exists, and a missing source is skipped.
  if (std::filesystem::exists(to, ec) || !std::filesystem::exists(from, ec)) return;
  std::filesystem::copy_file(from, to, ec);
  if (!ec) restored.push_back(to);
}

bool sameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // Sizes are compared first so that files of different length are never read. A size that cannot
  // be read makes the files count as different.
  if (std::filesystem::file_size(a, ec) != std::filesystem::file_size(b, ec) || ec) return false;
  std::ifstream inA(a, std::ios::binary);
  std::ifstream inB(b, std::ios::binary);
  // With equal sizes, both streams are compared byte by byte to their ends.
  return std::equal(std::istreambuf_iterator<char>(inA), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(inB), std::istreambuf_iterator<char>());
}

// The program's own pages follow the installed version: an upgrade replaces the older copies.
void refreshFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::vector<std::filesystem::path>& restored) {
  std::error_code ec;
  // A missing target follows the no-overwrite path, which also skips a missing source.
  if (!std::filesystem::exists(to, ec)) return restoreFile(from, to, restored);
  // An identical page is neither copied nor listed, so the result names only real changes.
  if (sameContent(from, to)) return;
  // overwrite_existing is what lets an upgrade replace an older page; without it the copy would
  // fail on the existing file.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) restored.push_back(to);
}

using CopyStep = void (*)(const std::filesystem::path&, const std::filesystem::path&,
                          std::vector<std::filesystem::path>&);

void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                std::vector<std::filesystem::path>& restored, CopyStep copy) {
  std::error_code ec;
  if (!std::filesystem::is_directory(from, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(from, ec))
    if (entry.is_regular_file()) copy(entry.path(), to / entry.path().filename(), restored);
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
  // If equivalent fails, for example on a missing folder, sameHome is false and the copying branch
  // runs.
  const bool sameHome = std::filesystem::equivalent(install.home(), paths.home(), ec);
  if (!sameHome) {
    restoreFile(install.templateDatabase(), paths.templateDatabase(), restored);
    restoreFile(install.handicapTemplate(), paths.handicapTemplate(), restored);
    // The install keeps a pristine settings.ini apart from the one its own home may have changed.
    restoreFile(install.home() / ".shipped" / "settings.ini", paths.globalSettings(), restored);
    restoreFile(install.globalSettings(), paths.globalSettings(), restored);
    // Pictures the person replaced stay theirs; the help pages are the program's.
    copyFolder(install.picturesFolder(), paths.picturesFolder(), restored, restoreFile);
    // Because refreshFile overwrites a differing page, a local edit to a help page is replaced on
    // the next start.
    copyFolder(install.helpFolder(), paths.helpFolder(), restored, refreshFile);
  } else {
    restoreFile(install.home() / ".shipped" / "settings.ini", paths.globalSettings(), restored);
  }
  // This runs in both branches, so every home ends with a template database, written from the
  // schema when none was copied.
  if (!std::filesystem::exists(paths.templateDatabase(), ec)) {
    writeTemplateDatabase(paths.templateDatabase());
    restored.push_back(paths.templateDatabase());
  }
  return restored;
}

}  // namespace korvane
