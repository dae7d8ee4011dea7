#include "core/backtest/ReplayLoader.h"

#include <algorithm>

#include "core/backtest/BetEvaluation.h"
#include "core/backtest/BetRules.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/handicap/HandicapFactors.h"

namespace korvane {

namespace {

struct Runner {
  std::optional<std::int64_t> dogID;
  int post = 0;
  std::optional<std::int64_t> finish;
  std::string odds;
};

std::vector<Runner> runnersOf(Database& db, std::int64_t raceID) {
  CachedStatement st = db.prepare(
      "SELECT DogID, PostPosition, FinishPosition, OddsOff FROM DogRaceHistory WHERE RaceID = ? "
      "ORDER BY rowid");
  st->bind({Value(raceID)});
  std::vector<Runner> runners;
  while (st->step())
    runners.push_back({wholeNumberOf(st->column(0)),
                       static_cast<int>(wholeNumberOf(st->column(1)).value_or(0)),
                       wholeNumberOf(st->column(2)), valueText(st->column(3))});
  return runners;
}

// The Races row's length and grade: no row reads as no length and a schooling grade.
std::pair<std::string, std::string> lengthAndGrade(Database& db, std::int64_t raceID) {
  CachedStatement st =
      db.prepare("SELECT Length, Grade FROM Races WHERE RaceID = ? ORDER BY rowid DESC LIMIT 1");
  st->bind({Value(raceID)});
  std::pair<std::string, std::string> out{"", "Scl"};
  if (st->step())
    out = {valueText(st->column(0)), std::string(trimSpaces(valueText(st->column(1))))};
  return out;
}

RacePrices pricesOf(Database& db, std::int64_t raceID) {
  CachedStatement st = db.prepare(
      "SELECT Win1, Place1, Show1, Quin, Perf, Tri, Super FROM Payouts WHERE RaceID = ? "
      "ORDER BY rowid DESC LIMIT 1");
  st->bind({Value(raceID)});
  RacePrices p;
  if (st->step()) {
    const auto price = [&st](int column) { return valueNumber(st->column(column)).value_or(0); };
    p = {price(0), price(1), price(2), price(3), price(4), price(5), price(6)};
  }
  return p;
}

}  // namespace

std::vector<ReplayDog> ReplayField(const std::vector<ReplayEntry>& entries, LengthClass lengthClass,
                                   const HandicapSettings& settings) {
  const FactorRules rules = FactorRules::backtest();
  std::vector<ReplayDog> field;
  std::vector<float> figures;
  for (const ReplayEntry& e : entries) {
    figures.push_back(SpeedFactor(e.history, lengthClass, e.post, settings));
    ReplayDog dog;
    dog.post = e.post;
    dog.breakAverage = BreakFactor(e.history, rules);
    dog.closeAverage = CloseFactor(e.history, rules);
    dog.classRating = ClassFactor(e.history, settings, rules);
    dog.troubleRating = TroubleFactor(e.history);
    field.push_back(dog);
  }
  const std::vector<double> scores = SpeedScores(figures);
  for (std::size_t d = 0; d < field.size(); ++d) field[d].speedScore = scores[d];
  return field;
}

ReplayLoader::ReplayLoader(Database& db, const HandicapSettings& settings, std::int64_t lastRace)
    : db_(db), settings_(settings), bound_(lastRace + 1) {}

const DogHistory& ReplayLoader::historyOf(std::int64_t dogID) {
  auto it = histories_.find(dogID);
  if (it == histories_.end())
    it = histories_.emplace(dogID, DogHistory::Load(db_, dogID, bound_)).first;
  return it->second;
}

RaceFacts ReplayLoader::load(std::int64_t raceID) {
  RaceFacts race;
  race.raceID = raceID;
  const std::vector<Runner> runners = runnersOf(db_, raceID);

  // The finish order: by finishing position (a runner without one first), ties in stored order.
  std::vector<const Runner*> byFinish;
  for (const Runner& r : runners) byFinish.push_back(&r);
  std::stable_sort(byFinish.begin(), byFinish.end(), [](const Runner* a, const Runner* b) {
    return a->finish.value_or(INT64_MIN) < b->finish.value_or(INT64_MIN);
  });
  for (std::size_t place = 0; place < race.finish.size() && place < byFinish.size(); ++place)
    race.finish[place] = byFinish[place]->post;

  for (const Runner& r : runners) {
    const bool seen = std::any_of(race.oddsByPost.begin(), race.oddsByPost.end(),
                                  [&r](const auto& entry) { return entry.first == r.post; });
    if (!seen) race.oddsByPost.emplace_back(r.post, ReadOdds(r.odds));
  }

  const auto [length, grade] = lengthAndGrade(db_, raceID);
  race.grade = grade;
  SetPrices(race, pricesOf(db_, raceID));

  std::vector<ReplayEntry> entries;
  std::vector<int> finishes;
  for (const Runner& r : runners) {
    if (!r.dogID) continue;
    if (entries.size() == 8) break;
    // A dog's post (and finish) is that of its last row in the race.
    const Runner* last = &r;
    for (const Runner& row : runners)
      if (row.dogID == r.dogID) last = &row;
    entries.push_back({last->post, historyOf(*r.dogID).below(raceID)});
    finishes.push_back(static_cast<int>(last->finish.value_or(0)));
  }
  race.field = ReplayField(entries, lengthClassOf(length), settings_);
  for (std::size_t d = 0; d < race.field.size(); ++d) race.field[d].finish = finishes[d];
  return race;
}

}  // namespace korvane
