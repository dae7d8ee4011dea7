/*
 * Runs a win-chance fit as a job. The race IDs in the requested range are listed and replayed one
 * by one on a worker over a read-only connection of the session, with progress reported and a stop
 * checked between races. The replayed facts are then turned into fit races and fitted on that
 * worker. Only after runOnWorker returns does the calling thread store a successful result on the
 * session's track database. A stop returns a message and stores nothing.
 */
#include "core/chances/ChanceJob.h"

#include "core/backtest/ReplayLoader.h"
#include "core/base/JobGate.h"
#include "core/chances/ChanceStore.h"
#include "core/db/Database.h"
#include "core/db/Session.h"

namespace korvane {

namespace {

// Gives distinct IDs in ascending order with both bounds included; a RaceID that does not read as
// a whole number is skipped.
std::vector<std::int64_t> racesBetween(Database& db, std::int64_t from, std::int64_t to) {
  CachedStatement st = db.prepare(
      "SELECT DISTINCT RaceID FROM DogRaceHistory WHERE RaceID BETWEEN ? AND ? ORDER BY RaceID");
  st->bind({Value(from), Value(to)});
  std::vector<std::int64_t> ids;
  while (st->step())
    if (const auto id = wholeNumberOf(st->column(0))) ids.push_back(*id);
  return ids;
}

}  // namespace

std::expected<ChanceReport, std::string> FitWinChances(Session& s, Job& job,
                                                       const ChanceFitRequest& request) {
  const HandicapSettings settings = s.settings;
  const std::string today = s.today().text();
  // Starts as an error with an empty message and is replaced only when the worker gets as far as
  // the fit.
  std::expected<ChanceReport, std::string> result = std::unexpected(std::string());
  bool stopped = false;
  job.status("Reading the races for the fit...");
  job.runOnWorker([&] {
    const std::unique_ptr<Database> db = s.readOnlyConnection();
    const std::vector<std::int64_t> ids = racesBetween(*db, request.from, request.to);
    ReplayLoader loader(*db, settings);
    std::vector<RaceFacts> replayed;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (job.stopRequested()) {
        stopped = true;
        return;
      }
      replayed.push_back(loader.load(ids[i]));
      job.progress(int(i + 1), int(ids.size()));
    }
    job.status("Fitting the win chances...");
    LeftOutRaces leftOut;
    const std::vector<ChanceRace> races = chanceRacesOf(
        replayed, weightsFor(settings, LengthClass::Short), request.withOdds, leftOut);
    result = fitChances(races, request, today, leftOut);
  });
  // Checked before result, because a stopped worker leaves result holding the empty-message error.
  if (stopped) return std::unexpected("The fit was stopped; nothing was stored.");
  if (result) storeChanceReport(*s.db->dbTrack, *result);
  return result;
}

}  // namespace korvane
