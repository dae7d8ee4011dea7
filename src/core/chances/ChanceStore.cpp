/*
 * Saves a fitted win-chance model with its evaluation into three tables and reads the newest one
 * back. storeChanceReport writes one WinChanceFits row inside a transaction, then one
 * WinChanceScores row per model and one WinChanceBands row per band, all keyed by the fit's new
 * rowid. loadChanceReport reads the highest FitID and joins its scores and bands back by that ID.
 * Values are placed by position, so the row vector, the INSERT column list and the SELECT column
 * indexes must change together.
 */
#include "core/chances/ChanceStore.h"

#include "core/db/Database.h"

namespace korvane {

namespace {

constexpr const char* kFitsTable = "WinChanceFits";

// An absent log-loss or Brier score is stored as an empty Value rather than as 0, so it reads back
// as absent.
Value optionalValue(const std::optional<double>& v) {
  return v ? Value(*v) : Value();
}

// Writes one score row, then one band row per band with the same FitID and model name;
// loadChanceReport uses that name to give the bands back to their score.
void insertScore(Database& db, std::int64_t fitID, const ModelScore& score) {
  CachedStatement st = db.prepare(
      "INSERT INTO WinChanceScores (FitID, Model, Races, LogLoss, Brier, TopPickWins) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  st->bind({Value(fitID), Value(score.model), Value(std::int64_t(score.races)),
            optionalValue(score.logLoss), optionalValue(score.brier), Value(score.topPickWins)});
  st->step();
  for (const CalibrationBand& band : score.bands) {
    CachedStatement b = db.prepare(
        "INSERT INTO WinChanceBands (FitID, Model, Low, High, Runners, Predicted, Observed) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    b->bind({Value(fitID), Value(score.model), Value(band.low), Value(band.high),
             Value(std::int64_t(band.runners)), Value(band.predicted), Value(band.observed)});
    b->step();
  }
}

// A missing or non-numeric cell reads as 0.
double number(const Value& v) {
  return valueNumber(v).value_or(0);
}

// A missing or non-whole cell reads as 0.
int whole(const Value& v) {
  return int(wholeNumberOf(v).value_or(0));
}

}  // namespace

void storeChanceReport(Database& db, const ChanceReport& report) {
  const ChanceModel& m = report.model;
  Transaction tx(db);
  // Holds seven leading values. Adding four left-out counts brings it to 11, five factors to 16,
  // and six combined values to 22, matching the 22 placeholders.
  std::vector<Value> row = {Value(m.fittedOn),
                            Value(m.fromRace),
                            Value(m.toRace),
                            Value(report.scoredFrom),
                            Value(report.scoredTo),
                            Value(std::int64_t(m.races)),
                            Value(std::int64_t(report.scoredRaces))};
  const LeftOutRaces& l = report.leftOut;
  // This order (schooling, noFinisher, oneDog, dogsWithoutOdds) must match LeftOutSchooling,
  // LeftOutNoWinner, LeftOutOneDog and LeftOutDogsWithoutOdds in the INSERT.
  for (int count : {l.schooling, l.noFinisher, l.oneDog, l.dogsWithoutOdds})
    row.emplace_back(std::int64_t(count));
  for (double b : m.factors) row.emplace_back(b);
  if (m.combined)
    row.insert(row.end(), m.combined->begin(), m.combined->end());
  else
    row.resize(row.size() + kChanceFactors + 1);  // NULL: fitted without odds
  CachedStatement st = db.prepare(
      "INSERT INTO WinChanceFits (FittedOn, FromRaceID, ToRaceID, ScoredFromRaceID, "
      "ScoredToRaceID, Races, ScoredRaces, LeftOutSchooling, LeftOutNoWinner, LeftOutOneDog, "
      "LeftOutDogsWithoutOdds, Speed, Break, Close, Class, Trouble, CombinedSpeed, "
      "CombinedBreak, CombinedClose, CombinedClass, CombinedTrouble, CombinedCrowd) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  st->bind(row);
  st->step();
  // Read right after the fit row's step, before any score insert changes the last inserted rowid.
  const std::int64_t fitID = db.lastInsertRowId();
  for (const ModelScore& score : report.evaluation.models) insertScore(db, fitID, score);
  // If anything throws before this, the Transaction's destructor rolls back, so no fit is stored
  // without its scores.
  tx.commit();
}

std::optional<ChanceReport> loadChanceReport(Database& db) {
  if (!db.hasTable(kFitsTable)) return std::nullopt;
  CachedStatement st = db.prepare(
      "SELECT FitID, FittedOn, FromRaceID, ToRaceID, ScoredFromRaceID, ScoredToRaceID, Races, "
      "ScoredRaces, LeftOutSchooling, LeftOutNoWinner, LeftOutOneDog, LeftOutDogsWithoutOdds, "
      "Speed, Break, Close, Class, Trouble, CombinedSpeed, CombinedBreak, CombinedClose, "
      "CombinedClass, CombinedTrouble, CombinedCrowd FROM WinChanceFits "
      "ORDER BY FitID DESC LIMIT 1");
  // Binding nothing still resets the cached statement, which may have been stepped by an earlier
  // call.
  st->bind({});
  if (!st->step()) return std::nullopt;
  ChanceReport report;
  ChanceModel& m = report.model;
  // An unreadable FitID becomes 0, and the score and band queries then look up FitID 0.
  const std::int64_t fitID = wholeNumberOf(st->column(0)).value_or(0);
  m.fittedOn = valueText(st->column(1));
  m.fromRace = wholeNumberOf(st->column(2)).value_or(0);
  m.toRace = wholeNumberOf(st->column(3)).value_or(0);
  report.scoredFrom = wholeNumberOf(st->column(4)).value_or(0);
  report.scoredTo = wholeNumberOf(st->column(5)).value_or(0);
  m.races = whole(st->column(6));
  report.scoredRaces = whole(st->column(7));
  report.leftOut = {whole(st->column(8)), whole(st->column(9)), whole(st->column(10)),
                    whole(st->column(11))};
  // Factor columns start at index 12 (Speed) and combined ones at 17. For example, CombinedCrowd
  // is 17 + 5 = 22, the last selected column.
  constexpr int kFactors = 12, kCombined = kFactors + int(kChanceFactors);
  for (std::size_t k = 0; k < kChanceFactors; ++k)
    m.factors[k] = number(st->column(kFactors + int(k)));
  // The combined model is rebuilt only when CombinedCrowd reads as a number. The NULLs written for
  // a fit without odds leave combined empty.
  if (valueNumber(st->column(kCombined + int(kChanceFactors)))) {
    m.combined.emplace();
    for (std::size_t k = 0; k <= kChanceFactors; ++k)
      (*m.combined)[k] = number(st->column(kCombined + int(k)));
  }

  CachedStatement scores = db.prepare(
      "SELECT Model, Races, LogLoss, Brier, TopPickWins FROM WinChanceScores WHERE FitID = ? "
      "ORDER BY rowid");
  scores->bind({Value(fitID)});
  while (scores->step()) {
    ModelScore s;
    s.model = valueText(scores->column(0));
    s.races = whole(scores->column(1));
    s.logLoss = valueNumber(scores->column(2));
    s.brier = valueNumber(scores->column(3));
    s.topPickWins = number(scores->column(4));
    report.evaluation.models.push_back(std::move(s));
  }
  CachedStatement bands = db.prepare(
      "SELECT Model, Low, High, Runners, Predicted, Observed FROM WinChanceBands WHERE FitID = ? "
      "ORDER BY rowid");
  bands->bind({Value(fitID)});
  while (bands->step()) {
    const std::string model = valueText(bands->column(0));
    // Each band is added to every score with the same model name; a band whose model has no score
    // row is dropped.
    for (ModelScore& s : report.evaluation.models)
      if (s.model == model)
        s.bands.push_back({number(bands->column(1)), number(bands->column(2)),
                           whole(bands->column(3)), number(bands->column(4)),
                           number(bands->column(5))});
  }
  return report;
}

std::optional<ChanceModel> loadChanceModel(Database& db) {
  // Returns only the model of the newest fit, or nullopt when the table is missing or empty.
  if (auto report = loadChanceReport(db)) return report->model;
  return std::nullopt;
}

}  // namespace korvane
