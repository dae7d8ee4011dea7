/*
 * Rebuilds each past race's facts straight from the track database and replays whole backtest runs
 * on them. ReadRaceFactsByProcedure gathers the field's factors, grade, race order, finish, odds
 * and prices through one query or lookup each. ReplayByProcedure reads every race again in each
 * weight combination, ranks it with BacktestRace and scores it with EvaluateBets. It then records
 * the best sets and scores the holdout races with them.
 */
#include "core/backtest/DatabaseReplay.h"

#include <set>

#include "core/backtest/BacktestRace.h"
#include "core/db/Lookups.h"
#include "core/db/RaceOrder.h"
#include "core/db/TrackDatabase.h"
#include "core/handicap/HandicapFactors.h"

namespace korvane {

namespace {

FinishOrder finishOrder(Database& db, std::int64_t raceID) {
  // Rows tied on FinishPosition keep their stored order through rowid, so the places of a dead
  // heat follow storage.
  const QueryResult rows = db.query(
      "SELECT PostPosition FROM DogRaceHistory WHERE RaceID = ? ORDER BY FinishPosition ASC, "
      "rowid",
      {Value(raceID)});
  FinishOrder finish{};
  // At most eight finishers are read; a missing row or a post that is not a whole number leaves 0.
  for (std::size_t place = 0; place < finish.size() && place < rows.rowCount(); ++place)
    finish[place] = static_cast<int>(wholeNumberOf(rows.value(place, 0)).value_or(0));
  return finish;
}

RunnerOdds oddsOfPost(Database& db, std::int64_t raceID, int post) {
  const QueryResult rows =
      db.query("SELECT OddsOff FROM DogRaceHistory WHERE RaceID = ? AND PostPosition = ? ",
               {Value(raceID), Value(std::int64_t{post})});
  return ReadOdds(rows.scalar());
}

RacePrices pricesOf(TrackDatabase& db, std::int64_t raceID) {
  Recordset& rs = db.rsPayouts;
  RacePrices p;
  // With no Payouts row for the race, every price stays 0, so every payoff is 0 cents.
  if (rs.empty() || !rs.FindLast({{"RaceID", raceID}})) return p;
  const auto price = [&rs](const char* name) { return valueNumber(rs.field(name)).value_or(0); };
  // The values are given in the field order of RacePrices, so these positions must follow it.
  return {price("Win1"), price("Place1"), price("Show1"),  price("Quin"),  price("Perf"),
          price("Tri"),  price("Super"),  price("Place2"), price("Show2"), price("Show3")};
}

}  // namespace

RaceFacts ReadRaceFactsByProcedure(TrackDatabase& db, UserPort& port, std::int64_t raceID,
                                   const HandicapSettings& settings) {
  Database& sql = *db.dbTrack;
  RaceFacts race;
  race.raceID = raceID;

  const QueryResult dogs =
      sql.query("SELECT DogID FROM DogRaceHistory WHERE RaceID = ? ", {Value(raceID)});
  const LengthClass lengthClass = lengthClassOf(GetLength(db, raceID));
  const FactorRules rules = FactorRules::backtest();
  std::vector<float> figures;
  // The field stops at eight dogs; rows whose DogID is not a whole number are skipped without
  // taking a slot.
  for (std::size_t r = 0; r < dogs.rowCount() && race.field.size() < 8; ++r) {
    const auto dogID = wholeNumberOf(dogs.value(r, 0));
    if (!dogID) continue;
    ReplayDog dog;
    // Without a matching history record, the post stays 0.
    if (db.rsDogRaceHistory.FindLast({{"RaceID", raceID}, {"DogID", *dogID}}))
      dog.post = static_cast<int>(db.rsDogRaceHistory.integer("PostPosition"));
    // figures gets one entry per field dog in the same order, so scores[d] below belongs to
    // field[d].
    figures.push_back(GetAverageTime(sql, *dogID, raceID, lengthClass, dog.post, settings));
    dog.breakAverage = GetBreakAverage(sql, *dogID, raceID, rules);
    dog.closeAverage = GetCloseAverage(sql, port, *dogID, raceID, rules);
    dog.classRating = GetClass(sql, port, *dogID, raceID, settings, rules);
    dog.troubleRating = GetTroubleRating(sql, port, *dogID, raceID);
    race.field.push_back(dog);
  }
  const std::vector<double> scores = SpeedScores(figures);
  for (std::size_t d = 0; d < race.field.size(); ++d) race.field[d].speedScore = scores[d];

  race.grade = GetGrade(db, port, raceID);
  race.raceOrder = RaceBound::of(sql, raceID).order.value_or(0);
  race.finish = finishOrder(sql, raceID);
  std::set<int> posts;
  for (const ReplayDog& dog : race.field)
    if (posts.insert(dog.post).second)
      race.oddsByPost.emplace_back(dog.post, oddsOfPost(sql, raceID, dog.post));
  // SetPrices also fills payoffCents, which EvaluateBets reads.
  SetPrices(race, pricesOf(db, raceID));
  return race;
}

BacktestOutcome ReplayByProcedure(TrackDatabase& db, UserPort& port, const BacktestParameters& p,
                                  const HandicapSettings& settings, BacktestResults start,
                                  BestValues best) {
  BacktestOutcome out;
  // The custom pattern is looked up once for the whole run.
  const CustomBet custom(p.customPattern);
  best.resetValues();
  const std::int64_t combinations = p.combinations();
  BacktestResults table = std::move(start);
  for (std::int64_t c = 0; c < combinations; ++c) {
    const FactorWeights weights = p.combination(c);
    // The first iteration of a non-sweep run adds onto the start table; every later iteration, and
    // every iteration of a sweep, starts clean.
    if (c > 0 || p.sweep) table.clear(p.customPattern);
    for (std::int64_t r = p.from; r <= p.sweepTo(); ++r) {
      // Each race is read again from the database in every iteration.
      const RaceFacts race = ReadRaceFactsByProcedure(db, port, r, settings);
      EvaluateBets(table, race, BacktestRace(race, weights), p.rules, custom);
      ++out.processed;
      out.lastRace = r;
    }
    // The best sets are recorded after each full pass over the races.
    best.RecordBestValues(table, weights);
    out.shownWeights = weights;
    ++out.completedIterations;
  }
  if (p.holdoutFrom) {
    std::vector<RaceFacts> holdout;
    // Holdout races are read once and scored only with the recorded best sets.
    for (std::int64_t r = *p.holdoutFrom; r <= p.to; ++r)
      holdout.push_back(ReadRaceFactsByProcedure(db, port, r, settings));
    out.holdoutValues = ScoreBestSets(best, holdout, p.rules, custom);
  }
  out.best = std::move(best);
  out.results = std::move(table);
  return out;
}

}  // namespace korvane
