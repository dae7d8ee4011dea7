/*
 * Builds the facts of one stored race from three queries and the dogs' histories. The queries read
 * the runner rows, the last Races row and the last Payouts row. Each dog's history is loaded in
 * full once per loader, cached, and cut below the race's bound before ReplayField turns it into
 * factors. Finish order, odds by post and prices are taken from the runner rows and the Payouts
 * row.
 */
#include "core/backtest/ReplayLoader.h"

#include <algorithm>

#include "core/backtest/BetEvaluation.h"
#include "core/backtest/BetRules.h"
#include "core/base/Text.h"
#include "core/db/Database.h"
#include "core/handicap/HandicapFactors.h"

namespace korvane {

namespace {

// One runner row; dogID and finish are empty when their columns do not read as whole numbers, and
// post is 0 then.
struct Runner {
  std::optional<std::int64_t> dogID;
  int post = 0;
  std::optional<std::int64_t> finish;
  std::string odds;
};

// Rows come in stored order, which later breaks ties in the finish sort and picks the first odds
// of a post.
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

// The Races row's length, grade and place in race order: no row reads as no length and a
// schooling grade, and bounds history by RaceID.
struct RaceRow {
  std::string length;
  std::string grade = "Scl";
  RaceBound bound;
};

// Takes the last stored row of the race. RaceOrder is kept only when stored as an integer;
// otherwise bound.order stays empty.
RaceRow raceRow(Database& db, std::int64_t raceID) {
  CachedStatement st = db.prepare(
      "SELECT Length, Grade, RaceOrder FROM Races WHERE RaceID = ? ORDER BY rowid DESC LIMIT 1");
  st->bind({Value(raceID)});
  RaceRow out;
  out.bound.raceID = raceID;
  if (st->step()) {
    out.length = valueText(st->column(0));
    out.grade = std::string(trimSpaces(valueText(st->column(1))));
    const Value order = st->column(2);
    if (const auto* whole = std::get_if<std::int64_t>(&order)) out.bound.order = *whole;
  }
  return out;
}

// Takes the last stored Payouts row; a missing row or a price that does not read as a number gives
// 0. The list is positional, so the columns must stay in RacePrices' order.
RacePrices pricesOf(Database& db, std::int64_t raceID) {
  CachedStatement st = db.prepare(
      "SELECT Win1, Place1, Show1, Quin, Perf, Tri, Super, Place2, Show2, Show3 FROM Payouts "
      "WHERE RaceID = ? "
      "ORDER BY rowid DESC LIMIT 1");
  st->bind({Value(raceID)});
  RacePrices p;
  if (st->step()) {
    const auto price = [&st](int column) { return valueNumber(st->column(column)).value_or(0); };
    p = {price(0), price(1), price(2), price(3), price(4),
         price(5), price(6), price(7), price(8), price(9)};
  }
  return p;
}

}  // namespace

// Speed figures are gathered raw and rescaled together by SpeedScores, so a dog's speedScore
// depends on its fieldmates. The other factors depend on the dog's own history only, and field[d]
// matches entries[d].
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

ReplayLoader::ReplayLoader(Database& db, const HandicapSettings& settings)
    : db_(db), settings_(settings), orders_(ReadRaceOrders(db)) {}

// References into an unordered_map survive rehashing, so a returned history stays valid while
// later dogs are added.
const DogHistory& ReplayLoader::historyOf(std::int64_t dogID) {
  // All of it: a race downloaded after the range may still have been run before a race in it.
  auto it = histories_.find(dogID);
  if (it == histories_.end())
    it = histories_.emplace(dogID, DogHistory::LoadAll(db_, dogID, orders_)).first;
  return it->second;
}

RaceFacts ReplayLoader::load(std::int64_t raceID) {
  RaceFacts race;
  race.raceID = raceID;
  const std::vector<Runner> runners = runnersOf(db_, raceID);

  // The finish order: by finishing position (a runner without one first), ties in stored order.
  std::vector<const Runner*> byFinish;
  for (const Runner& r : runners) byFinish.push_back(&r);
  // A runner without a finish sorts as INT64_MIN, ahead of all others. Finishes 2, none and 1
  // order as none, 1, 2, and only as many places as race.finish holds are filled.
  std::stable_sort(byFinish.begin(), byFinish.end(), [](const Runner* a, const Runner* b) {
    return a->finish.value_or(INT64_MIN) < b->finish.value_or(INT64_MIN);
  });
  for (std::size_t place = 0; place < race.finish.size() && place < byFinish.size(); ++place)
    race.finish[place] = byFinish[place]->post;

  // Only the first row of each post sets its odds; later rows with the same post are ignored.
  for (const Runner& r : runners) {
    const bool seen = std::any_of(race.oddsByPost.begin(), race.oddsByPost.end(),
                                  [&r](const auto& entry) { return entry.first == r.post; });
    if (!seen) race.oddsByPost.emplace_back(r.post, ReadOdds(r.odds));
  }

  const RaceRow row = raceRow(db_, raceID);
  race.grade = row.grade;
  // raceOrder is 0 when there is no Races row or its RaceOrder is not an integer.
  race.raceOrder = row.bound.order.value_or(0);
  SetPrices(race, pricesOf(db_, raceID));

  std::vector<ReplayEntry> entries;
  std::vector<int> finishes;
  for (const Runner& r : runners) {
    // Rows without a dog ID are skipped, and no more than eight entries are taken; later rows are
    // dropped.
    if (!r.dogID) continue;
    if (entries.size() == 8) break;
    // A dog's post (and finish) is that of its last row in the race.
    const Runner* last = &r;
    for (const Runner& row : runners)
      if (row.dogID == r.dogID) last = &row;
    // The history is cut at this race's bound, so only what stood before the race feeds its
    // factors.
    entries.push_back({last->post, historyOf(*r.dogID).below(row.bound)});
    finishes.push_back(static_cast<int>(last->finish.value_or(0)));
  }
  race.field = ReplayField(entries, lengthClassOf(row.length), settings_);
  // finishes runs parallel to entries and ReplayField keeps that order, so finishes[d] belongs to
  // field[d]; a missing finish is 0.
  for (std::size_t d = 0; d < race.field.size(); ++d) race.field[d].finish = finishes[d];
  return race;
}

}  // namespace korvane
