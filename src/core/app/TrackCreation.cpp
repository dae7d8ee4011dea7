#include "core/app/TrackCreation.h"

#include <optional>
#include <system_error>
#include <vector>

#include "core/app/TrackFiles.h"
#include "core/base/DurableFiles.h"
#include "core/base/UserPort.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
#include "core/results/ResultsDownloader.h"
#include "core/stats/KennelStats.h"
#include "core/stats/PostStatistics.h"
#include "core/stats/SpeedAdjustments.h"

namespace korvane {

namespace {

namespace fs = std::filesystem;

// Clears FillingDatabase however the creation ends.
class FillingFlag {
 public:
  explicit FillingFlag(Session& s) : s_(s) { s_.FillingDatabase = true; }
  ~FillingFlag() { s_.FillingDatabase = false; }
  FillingFlag(const FillingFlag&) = delete;
  FillingFlag& operator=(const FillingFlag&) = delete;

 private:
  Session& s_;
};

CreationResult refuse(Session& s, CreationOutcome outcome, std::string message) {
  s.port->message(message, Icon::Critical);
  return {outcome, std::move(message), {}};
}

// The three copies: template to database, the fresh database to backup, generic.ini to the
// track's handicap file. A failure takes back what was copied, so the next start tries again.
std::optional<CreationResult> makeCopies(Session& s, fs::path& keptBackup, bool resuming) {
  const fs::path database = s.trackDatabaseFile();
  const fs::path backup = s.paths.trackBackup(s.track());
  const std::string cannot = "  The race database for " + s.TrackName + " cannot be created.";

  std::error_code ec;
  if (resuming) {
    // The database made by the unfinished creation stays; what that creation did not copy
    // yet is copied now.
    try {
      if (!fs::exists(backup)) copyThroughTemporary(database, backup);
      if (!fs::exists(s.handicapFile()))
        copyThroughTemporary(s.paths.handicapTemplate(), s.handicapFile());
    } catch (const fs::filesystem_error& e) {
      const fs::path& target = e.path2().empty() ? e.path1() : e.path2();
      return refuse(
          s, CreationOutcome::CopyFailed,
          "Could not create " + target.string() + ": " + e.code().message() + "." + cannot);
    }
    return std::nullopt;
  }
  if (fs::exists(database, ec) || ec)
    return refuse(s, CreationOutcome::DatabaseExists,
                  "The race database " + database.string() +
                      " already exists; it has been left as it is." + cannot);
  for (const fs::path& source : {s.paths.templateDatabase(), s.paths.handicapTemplate()}) {
    if (!fs::is_regular_file(source, ec))
      return refuse(s, CreationOutcome::TemplateMissing,
                    "The template " + source.string() + " is missing." + cannot);
  }

  std::vector<fs::path> made;
  std::vector<KeptAside> kept;
  try {
    // Made first and removed last: a creation stopped between the two is completed next time.
    const fs::path marker = s.paths.trackCreationMarker(s.track());
    appendWhole(marker, "");
    made.push_back(marker);
    // A backup or compacted copy without its database (one the repair could not restore from)
    // may be the only copy of the track's races and bets.
    kept = keepLeftoversAside(s.paths, s.track());
    copyThroughTemporary(s.paths.templateDatabase(), database);
    made.push_back(database);
    copyThroughTemporary(database, backup);
    made.push_back(backup);
    copyThroughTemporary(s.paths.handicapTemplate(), s.handicapFile());
  } catch (const fs::filesystem_error& e) {
    for (const fs::path& file : made) fs::remove(file, ec);
    for (const KeptAside& k : kept) fs::rename(k.to, k.from, ec);
    const fs::path& target = e.path2().empty() ? e.path1() : e.path2();
    return refuse(s, CreationOutcome::CopyFailed,
                  "Could not create " + target.string() + ": " + e.code().message() + "." + cannot);
  }
  for (const KeptAside& k : kept) {
    if (k.from == backup) keptBackup = k.to;
    s.port->message("The earlier " + std::string(k.from == backup ? "backup" : "compacted copy") +
                        " of " + s.TrackName + " was kept as " + k.to.string() + ".",
                    Icon::Information);
  }
  return std::nullopt;
}

}  // namespace

bool creationUnfinished(const AppPaths& paths, Track track) {
  std::error_code ec;
  return fs::exists(paths.trackCreationMarker(track), ec);
}

CreationResult StartFill(Session& s, PageFetcher fetch) {
  auto job = s.jobs.start(kCreationJob, *s.port);
  if (!job) return {CreationOutcome::Refused, {}, {}};
  const auto status = [&job](const std::string& text) { job->status(text); };
  ResultsDownloader downloader(s, std::move(fetch));
  // An early stop of the fill is told once, at the end.
  downloader.tellEarlyStop = false;
  status("Creating Race Database for " + s.TrackName);
  s.port->pumpEvents();
  job->progress(0, downloader.fillDays);

  // The track is this process's before its files are made; a database that the repair
  // restores is then found below and left as it is.
  if (const ClaimResult claim = ClaimTheTrack(s); claim.outcome != ClaimOutcome::Claimed)
    return refuse(
        s,
        claim.outcome == ClaimOutcome::InUse ? CreationOutcome::InUse : CreationOutcome::CopyFailed,
        claim.message);
  CreationResult result;
  const bool resuming = creationUnfinished(s.paths, s.track()) && fs::exists(s.trackDatabaseFile());
  if (auto refused = makeCopies(s, result.keptBackup, resuming)) return *refused;

  status("Filling database with races....please standby.");
  FillingFlag filling(s);
  if (OpenTheDatabase(s).outcome != OpenOutcome::Opened) {
    result.outcome = CreationOutcome::OpenFailed;
    result.message = "There is a problem with creating the database.  The program will now end.";
    s.port->message(result.message, Icon::None);
    return result;
  }

  // A resumed creation goes on from the last day its fill stored (a fill would stop at the
  // first stored day at some tracks).
  if (resuming)
    downloader.AutoUpdateDatabase(*job);
  else
    downloader.Download(*job);
  s.port->pumpEvents();

  status("Races Downloaded....Updating Kennel Statistics");
  s.port->wait(kCreationPauseMs);
  SaveKennelRatings(*s.db, ComputeKennelStats(*s.db->dbTrack).rows);
  s.port->pumpEvents();

  status("Kennel Statistics Updated....Updating Speed Adjust by Post");
  s.port->wait(kCreationPauseMs);
  SaveSpeedAdjustments(s, ComputePostStatistics(*s.db->dbTrack, s.track()));
  s.port->pumpEvents();

  status("Updates complete....starting " + s.AppTitle);
  s.port->pumpEvents();
  s.port->wait(kCreationPauseMs);
  const DownloadReport& fill = downloader.lastReport();
  if (fill.stoppedAt) {
    result.daysMissing = fill.daysMissing;
    s.port->message(missingDaysText(fill), Icon::Warning);
  }
  if (!fill.cardsLeftOut.empty()) s.port->message(cardsLeftOutText(fill), Icon::Warning);
  // Every step is done: the next start opens the track as usual.
  std::error_code ec;
  fs::remove(s.paths.trackCreationMarker(s.track()), ec);
  try {
    syncFolder(s.paths.dataFolder());
  } catch (const fs::filesystem_error&) {
    // The marker may come back after a power cut: the next start then only repeats the steps.
  }
  return result;
}

}  // namespace korvane
