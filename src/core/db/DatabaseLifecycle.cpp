#include "core/db/DatabaseLifecycle.h"

#include <system_error>

#include "core/base/UserPort.h"
#include "core/db/Database.h"
#include "core/db/Session.h"

namespace korvane {

OpenResult OpenTheDatabase(Session& s) {
  s.AppTitle = kProductName;
  const auto file = s.trackDatabaseFile();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {OpenOutcome::Missing, {}};
  try {
    s.db = TrackDatabase::open(file);
  } catch (const NumberedError& e) {
    s.db.reset();
    return {OpenOutcome::Failed, std::to_string(e.number()) + "\n" + e.description()};
  }
  s.port->pumpEvents();
  if (!s.FillingDatabase && s.AutoUpdateDatabase) s.AutoUpdateDatabase(s);
  return {OpenOutcome::Opened, {}};
}

std::string openFailureMessage(const std::filesystem::path& file, const std::string& error) {
  return "The race database " + file.string() + " exists but could not be opened:\n\n" + error +
         "\n\nThe file has been left as it is.  Korvane will now end.";
}

RotationSteps RotationSteps::real() {
  RotationSteps steps;
  steps.compact = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    auto db = Database::open(from);
    db->compactInto(to);
  };
  steps.remove = [](const std::filesystem::path& p) { return std::filesystem::remove(p); };
  steps.rename = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::rename(from, to);
  };
  return steps;
}

namespace {

void reportCloseFailure(UserPort& port, int number, const std::string& description) {
  port.message(std::to_string(number) + "\n" + description + "\n" + "Error in CloseTheDatabase",
               Icon::None);
}

}  // namespace

bool CloseTheDatabase(Session& s, const RotationSteps& steps) {
  const auto mdb = s.paths.trackDatabase(s.track());
  const auto bak = s.paths.trackBackup(s.track());
  const auto compacted = s.paths.compactTarget(s.track());
  int step = 0;
  try {
    step = 1;
    s.db.reset();
    step = 2;
    // A compacted copy left by an earlier failed exit would block this one.
    std::filesystem::remove(compacted);
    steps.compact(mdb, compacted);
    step = 3;
    // No backup yet (or lost): nothing to delete, and the rotation goes on.
    steps.remove(bak);
    step = 4;
    steps.rename(mdb, bak);
    step = 5;
    try {
      steps.rename(compacted, mdb);
    } catch (...) {
      // Never leave the track without its database: the backup is the file as it was.
      std::error_code ec;
      std::filesystem::rename(bak, mdb, ec);
      if (ec) std::filesystem::copy_file(bak, mdb, ec);
      throw;
    }
    s.port->pumpEvents();
    return true;
  } catch (const std::filesystem::filesystem_error& e) {
    reportCloseFailure(*s.port, e.code().value(),
                       e.code().message() + " (" + e.path1().string() + ")");
  } catch (const NumberedError& e) {
    reportCloseFailure(*s.port, e.number(), e.description());
  } catch (const std::exception& e) {
    reportCloseFailure(*s.port, step, e.what());
  }
  return false;
}

void LoadSettings(Session& s) {
  s.settings =
      LoadSettings(s.handicapFile(), s.paths.handicapTemplate(), *s.port, s.reportedSettings);
  s.AppTitle = kProductName;
  if (s.UpdateMenus) s.UpdateMenus();
}

}  // namespace korvane
