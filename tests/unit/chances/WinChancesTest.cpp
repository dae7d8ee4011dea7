/*
 * Tests the win-chance arithmetic and how fitted models are stored and used. crowdChances turns
 * odds into chances that sum to one. winChances scores a field of ChanceFactors with a
 * ChanceModel's factor weights, or with its combined weights once every runner has odds. fairOdds,
 * fairOddsText and edge price a chance against odds. ChanceStoreTest runs on the BacktestFixture
 * database: it stores ChanceReports and reads back the latest one, upgrades a version 1 file so
 * the fit tables appear, and checks that chancesOfCard gives a card's dogs the chances winChances
 * gives their replayed field, with scratched dogs left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>

#include "core/backtest/ReplayLoader.h"
#include "core/chances/ChanceStore.h"
#include "core/chances/WinChances.h"
#include "core/handicap/RaceCard.h"
#include "unit/backtest/BacktestFixture.h"

namespace korvane::testing {
namespace {

TEST(WinChances, CrowdChancesAreTheOddsNormalisedOverTheField) {
  // Each odds value o becomes 1/(o+1), giving 0.5, 0.25 and 0.2. These sum to 0.95, so the first
  // runner's chance is 0.5/0.95 ≈ 0.526.
  const std::vector<double> p = crowdChances({1.0, 3.0, 4.0});  // 1/2, 1/4, 1/5
  const double sum = 0.5 + 0.25 + 0.2;
  EXPECT_NEAR(p[0], 0.5 / sum, 1e-12);
  EXPECT_NEAR(p[1], 0.25 / sum, 1e-12);
  EXPECT_NEAR(p[2], 0.2 / sum, 1e-12);
}

TEST(WinChances, TheCombinedModelNeedsOddsForEveryRunner) {
  ChanceModel model;
  // Only the first factor carries weight. The expected e/(e+1) ≈ 0.731 is a two-way softmax over
  // scores 1 and 0, not over 100 and 0.
  model.factors = {1.0, 0, 0, 0, 0};
  // Six combined weights, one per factor plus a last one on the log of the crowd's chance;
  // kChanceFactors + 1 in a later test confirms the count.
  model.combined = {{0, 0, 0, 0, 0, 1.0}};  // the crowd alone
  const std::vector<ChanceFactors> field = {{100, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};

  const std::vector<double> factors = winChances(model, field);
  EXPECT_NEAR(factors[0], std::exp(1.0) / (std::exp(1.0) + 1), 1e-12);
  EXPECT_NEAR(factors[0] + factors[1], 1.0, 1e-12);
  // One runner without odds: the factors-only model still.
  EXPECT_EQ(winChances(model, field, {3.0, std::nullopt}), factors);
  // Odds for both: the crowd's chances (b = 1 on the log chance).
  const std::vector<double> crowd = winChances(model, field, {3.0, 1.0});
  // Odds 3 and 1 give raw crowd chances 1/4 and 1/2. Normalised they are 1/3 and 2/3, and a weight
  // of 1 on their logs hands them back unchanged.
  EXPECT_NEAR(crowd[0], 1.0 / 3, 1e-12);
  EXPECT_NEAR(crowd[1], 2.0 / 3, 1e-12);
  // An empty field gives an empty result rather than a division by a zero total.
  EXPECT_TRUE(winChances(model, {}).empty());
}

TEST(WinChances, FairOddsAndEdge) {
  struct Case {
    double p, fair;
    const char* text;
  };
  // Fair odds are (1 − p)/p, so 0.3 gives 0.7/0.3 ≈ 2.333, and the text rounds it to one decimal,
  // "2.3". A certain winner, p = 1, is priced at 0.
  for (const Case& c : {Case{0.5, 1.0, "1.0"}, Case{0.2, 4.0, "4.0"}, Case{0.3, 7.0 / 3, "2.3"},
                        Case{0.08, 11.5, "11.5"}, Case{1.0, 0.0, "0.0"}}) {
    EXPECT_NEAR(fairOdds(c.p), c.fair, 1e-12) << c.p;
    EXPECT_EQ(fairOddsText(c.p), c.text) << c.p;
  }
  // A chance of zero has no finite fair price, so the text is a dash.
  EXPECT_EQ(fairOddsText(0), "-");
  // The edge is p × (odds + 1) − 1: here 0.25 × 6 − 1 = 0.5, and 0.1 × 3 − 1 = −0.7 on the last
  // line.
  EXPECT_NEAR(edge(0.25, 5.0), 0.5, 1e-12);  // 5-1 on a 1 in 4 chance
  EXPECT_NEAR(edge(0.25, 3.0), 0.0, 1e-12);  // fair odds: no edge
  EXPECT_NEAR(edge(0.1, 2.0), -0.7, 1e-12);
}

// The fixture supplies sql(), settings_, file_, db_ and kRaces, which the tests below use.
class ChanceStoreTest : public BacktestFixture {};

// Fills every part of a report that gets stored, so a column missed by either the store or the
// load shows up as a mismatch.
ChanceReport sampleReport() {
  ChanceReport r;
  r.model.factors = {0.5, -0.25, 0.125, 1.5, 0.0625};
  r.model.combined = {{0.1, 0.2, 0.3, 0.4, 0.5, 0.9}};
  r.model.fromRace = 3;
  r.model.toRace = 40;
  r.model.fittedOn = "6/1/2008";
  r.model.races = 30;
  r.scoredFrom = 41;
  r.scoredTo = 60;
  r.scoredRaces = 12;
  r.leftOut = {2, 3, 1, 7};
  ModelScore s;
  s.model = kCombinedModel;
  s.races = 12;
  s.logLoss = 1.75;
  s.brier = 0.8;
  s.topPickWins = 4;
  s.bands = {{0, 0.05, 3, 0.04, 0.0}, {0.05, 0.1, 9, 0.07, 0.111}};
  // This second score has no log loss or Brier value, so the round trip must bring those back as
  // empty optionals.
  r.evaluation.models = {s, {kPowerRatingModel, 12, std::nullopt, std::nullopt, 3, {}}};
  return r;
}

TEST_F(ChanceStoreTest, StoresAndLoadsTheLastFit) {
  // A fresh fixture database holds no fit yet.
  EXPECT_FALSE(loadChanceModel(sql()));
  ChanceReport older = sampleReport();
  older.model.fittedOn = "5/1/2008";
  // The older report differs in its date and has no combined weights, so the checks below can tell
  // which of the two stores the load returned.
  older.model.combined.reset();
  storeChanceReport(sql(), older);
  const ChanceReport stored = sampleReport();
  storeChanceReport(sql(), stored);

  const auto loaded = loadChanceReport(sql());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->model.factors, stored.model.factors);
  EXPECT_EQ(loaded->model.combined, stored.model.combined);
  EXPECT_EQ(loaded->model.fittedOn, "6/1/2008");
  EXPECT_EQ(loaded->model.fromRace, 3);
  EXPECT_EQ(loaded->model.toRace, 40);
  EXPECT_EQ(loaded->scoredTo, 60);
  // leftOut was stored as {2, 3, 1, 7}. These checks read its second member as noFinisher and its
  // fourth as dogsWithoutOdds.
  EXPECT_EQ(loaded->leftOut.noFinisher, 3);
  EXPECT_EQ(loaded->leftOut.dogsWithoutOdds, 7);
  ASSERT_EQ(loaded->evaluation.models.size(), 2u);
  const ModelScore& combined = loaded->evaluation.models[0];
  EXPECT_EQ(combined.logLoss, 1.75);
  EXPECT_EQ(combined.topPickWins, 4);
  ASSERT_EQ(combined.bands.size(), 2u);
  EXPECT_EQ(combined.bands[1].runners, 9);
  EXPECT_EQ(combined.bands[1].observed, 0.111);
  EXPECT_FALSE(loaded->evaluation.models[1].logLoss);
}

TEST_F(ChanceStoreTest, AnOlderFileGainsTheTableWhenItOpens) {
  // The file as the program wrote it before fits were stored: version 1, no table.
  db_.reset();
  {
    auto db = Database::open(file_);
    // Takes the file back to its version 1 shape: the three fit tables, the RaceOrder column and
    // its index go, and user_version is set to 1.
    db->executeNative(
        "DROP TABLE WinChanceBands; DROP TABLE WinChanceScores; DROP TABLE WinChanceFits; "
        "DROP INDEX Races_RaceOrder; ALTER TABLE Races DROP COLUMN RaceOrder; "
        "PRAGMA user_version = 1");
  }
  {
    auto old = Database::openReadOnly(file_);
    EXPECT_EQ(schemaVersionOf(*old), 1);
    // A read-only open cannot add the missing table, so the load must report nothing stored rather
    // than fail on the absent table.
    EXPECT_FALSE(loadChanceModel(*old));  // an older file reads as nothing stored
  }
  // Reopening through TrackDatabase brings the file up to the current version. The count of races
  // that follows shows the upgrade keeps the rows already there.
  db_ = TrackDatabase::open(file_);
  EXPECT_EQ(schemaVersionOf(sql()), currentSchemaVersion());
  EXPECT_FALSE(loadChanceModel(sql()));
  storeChanceReport(sql(), sampleReport());
  EXPECT_TRUE(loadChanceModel(sql()));
  // The races stored before stay.
  EXPECT_EQ(sql().query("SELECT Count(*) FROM Races").scalar(), std::to_string(kRaces));
}

// A stored race shown as a card: its dogs by post, history below the race.
RaceCard cardOfStoredRace(Database& db, std::int64_t raceID) {
  RaceCard card;
  // Row 0 is left empty, since dog rows are read from index 1 on, as the scratch test's loop
  // shows.
  card.rows.resize(1);
  // MaxRaceID carries the race's ID as text, which is how the card names the race whose history
  // comes before it.
  card.MaxRaceID = std::to_string(raceID);
  const QueryResult info = db.query("SELECT Length FROM Races WHERE RaceID = ?", {Value(raceID)});
  card.raceInfo = "Grade A " + info.scalar();
  // Reverse insertion order, so the card's row order is not the stored order and chancesOfCard
  // cannot lean on it.
  const QueryResult dogs = db.query(
      "SELECT DogID, PostPosition FROM DogRaceHistory WHERE RaceID = ? ORDER BY rowid DESC",
      {Value(raceID)});
  for (std::size_t r = 0; r < dogs.rowCount(); ++r) {
    RaceCard::Row row;
    row[RaceCard::DogID] = dogs.text(r, 0);
    row[RaceCard::Post] = dogs.text(r, 1);
    card.rows.push_back(row);
  }
  return card;
}

TEST_F(ChanceStoreTest, ACardRaceGetsTheChancesItsReplayWouldGive) {
  const std::int64_t raceID = 45;
  ReplayLoader loader(sql(), settings_);
  const RaceFacts replay = loader.load(raceID);
  ASSERT_GE(replay.field.size(), 3u);
  const RaceCard card = cardOfStoredRace(sql(), raceID);

  ChanceModel model;
  model.factors = {1.2, 0.4, -0.3, 0.8, 0.1};
  std::vector<ChanceFactors> field;
  // model.combined is left unset, so the expected chances come from the factors alone and no odds
  // are needed.
  for (const ReplayDog& d : replay.field) field.push_back(chanceFactorsOf(d));
  const std::vector<double> expected = winChances(model, field);

  // No odds are passed, so the card's chances must come from the same factors-only path as the
  // expectation.
  const std::vector<RunnerChance> got = chancesOfCard(sql(), card, settings_, model);
  ASSERT_EQ(got.size(), replay.field.size());
  for (std::size_t d = 0; d < got.size(); ++d) {
    EXPECT_EQ(got[d].post, replay.field[d].post);  // the replay's field is in post order here
    EXPECT_NEAR(got[d].chance, expected[d], 1e-12);
  }
}

TEST_F(ChanceStoreTest, AScratchedDogRunsInNoFieldAndTheCrowdStillCounts) {
  const RaceCard card = cardOfStoredRace(sql(), 45);
  ASSERT_GE(card.rows.size(), 4u);
  // A combined model that is the crowd alone, and a factors model that is not: the chances
  // equal the crowd's over the dogs that run only if the scratched dog is left out.
  ChanceModel model;
  model.factors = {1.2, 0.4, -0.3, 0.8, 0.1};
  model.combined = std::array<double, kChanceFactors + 1>{0, 0, 0, 0, 0, 1};
  // Row 2 is the card's second dog, because row 0 is empty.
  const int scratched = std::stoi(card.rows[2][RaceCard::Post]);
  std::map<int, double> odds;
  std::vector<double> running;
  for (std::size_t r = 1; r < card.rows.size(); ++r) {
    const int post = std::stoi(card.rows[r][RaceCard::Post]);
    if (post == scratched) continue;
    // Post p gets odds p + 1, for example post 1 at 2.0, so the runners' odds all differ.
    odds[post] = double(post + 1);
  }
  // std::map iterates by ascending post, so running lines up with the post order chancesOfCard
  // returns.
  for (const auto& [post, o] : odds) running.push_back(o);
  const std::vector<double> crowd = crowdChances(running);

  // Odds cover only the dogs that run. If the scratched dog were still scored, the factors model
  // would be used and the chances would not match the crowd's.
  const std::vector<RunnerChance> got =
      chancesOfCard(sql(), card, settings_, model, odds, {scratched});
  ASSERT_EQ(got.size(), odds.size());
  double sum = 0;
  for (std::size_t d = 0; d < got.size(); ++d) {
    EXPECT_NE(got[d].post, scratched);
    EXPECT_NEAR(got[d].chance, crowd[d], 1e-12);
    sum += got[d].chance;
  }
  // The scratched dog's share is spread over the runners, so the field still sums to one.
  EXPECT_NEAR(sum, 1, 1e-12);
}

}  // namespace
}  // namespace korvane::testing
