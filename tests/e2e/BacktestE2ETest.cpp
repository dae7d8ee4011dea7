// The backtest on each track's 180 days from the simulated site: the sweep and the
// straightforward replay agree on every results cell and every best set, in both betting modes
// and out of sample; the counts agree with the database; and the command prints the same.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/CliApp.h"
#include "core/app/PrepareHome.h"
#include "core/app/TrackCreation.h"
#include "core/backtest/DatabaseReplay.h"
#include "core/backtest/RaceSpan.h"
#include "core/backtest/SweepLuck.h"
#include "core/backtest/WeightSweep.h"
#include "core/base/Numbers.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Session.h"
#include "e2e/SimProcess.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"
#include "unit/backtest/SameOutcome.h"

namespace korvane::testing {
namespace {

// Passed both to the site process and to the session, so the pages the site serves and the days
// the fill asks for are worked out from the same day.
const CalendarDate kToday{2008, 6, 1};

// Parameterised by track number (0 to 3, from the instantiation below). The site process is shared
// by the whole suite, while each test gets its own scratch home, session and freshly filled track
// database.
class BacktestE2E : public ::testing::TestWithParam<int> {
 protected:
  // Started once for every track and test rather than once per test, and deleted and reset to null
  // when the suite ends.
  static void SetUpTestSuite() { sim_ = new SimProcess(kToday.text()); }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }

  // The order matters: the home is prepared before the settings are written, the host entry for
  // this track must exist before the track is selected and filled, and the span can only be read
  // once the fill has created the database.
  void SetUp() override {
    track_ = GetParam();
    prepareHome(paths_, KORVANE_BIN_DIR);
    // trunc replaces any earlier content of the global settings file, so the only host the track
    // knows is the simulated site.
    std::ofstream(paths_.globalSettings(), std::ios::trunc)
        << "[HOSTS]\nTRACK" << track_ << "=" << sim_->host() << "\n";
    session_.selectTrack(Track(track_));
    // Asserting here ends the test before span_ is read from a database that was not created.
    ASSERT_EQ(StartFill(session_, FetchPage).outcome, CreationOutcome::Created);
    span_ = ReadRaceSpan(sql());
  }

  Database& sql() { return *session_.db->dbTrack; }

  // Builds a sweep over the last `races` races of the span, inclusive: with span_.last = 5000 and
  // races = 250, from is 4751 and to is 5000. The test below asserts that these five factor rows
  // give 4 combinations.
  BacktestForm form(std::int64_t races) {
    BacktestForm f;
    f.from = std::to_string(span_.last - races + 1);
    f.to = std::to_string(span_.last);
    f.sweep = true;
    f.factors = {
        {{"20", "30", "10"}, {"5", "5", "5"}, {"5", "5", "5"}, {"5", "10", "5"}, {"3", "3", "1"}}};
    return f;
  }

  // The EXPECT prints the refusal text when the form is rejected.
  BacktestParameters parameters(const BacktestForm& f) {
    auto p = ReadBacktestParameters(f, session_.settings);
    EXPECT_TRUE(p) << p.error();
    return *p;
  }

  // Both helpers start from fresh results and best values built from the same custom pattern, so
  // any difference in their outcomes comes from the runs and not from earlier state.
  BacktestOutcome sweep(const BacktestParameters& p) {
    WeightSweep run(p, session_.settings, BacktestResults(p.customPattern), BestValues());
    run.run(sql());
    return run.outcome();
  }

  // Replays through the whole database and the fake user port, not just the track database that
  // the sweep reads.
  BacktestOutcome reference(const BacktestParameters& p) {
    return ReplayByProcedure(*session_.db, port_, p, session_.settings,
                             BacktestResults(p.customPattern), BestValues());
  }

  // Static because it is created in SetUpTestSuite, before any fixture instance exists.
  static SimProcess* sim_;
  int track_ = 0;
  // Declaration order is construction order: the folder comes before the paths built from it, and
  // the paths and port come before the session that takes them.
  ScratchFolder folder_;
  AppPaths paths_{folder_.path()};
  FakeUserPort port_;
  Session session_{paths_, port_, kToday};
  RaceSpan span_;
};

SimProcess* BacktestE2E::sim_ = nullptr;

TEST_P(BacktestE2E, TheSweepAndTheStraightReplayAgreeOnEveryCell) {
  const BacktestParameters always = parameters(form(250));
  ASSERT_EQ(always.combinations(), 4);
  // Built here rather than through sweep() so that its progress can still be read after the run.
  WeightSweep run(always, session_.settings, BacktestResults(always.customPattern), BestValues());
  run.run(sql());
  const BacktestOutcome& got = run.outcome();
  expectSameOutcome(got, reference(always));
  // Each iteration counts more than a hundred races: the finish estimate was refreshed.
  const auto estimate = run.progress().estimatePoint;
  ASSERT_TRUE(estimate);
  EXPECT_GE(estimate->first, 100);
  EXPECT_LE(estimate->first, got.processed);

  // The races counted are those of the range that are no schooling race and have a finisher.
  const QueryResult counted = sql().query(
      "SELECT Count(*) FROM Races r WHERE r.RaceID BETWEEN ? AND ? AND r.Grade NOT LIKE 'S%' AND "
      "(SELECT PostPosition FROM DogRaceHistory h WHERE h.RaceID = r.RaceID ORDER BY "
      "FinishPosition, rowid LIMIT 1) > 0",
      {Value(always.from), Value(always.to)});
  // The top-left results cell holds the race count as text, compared with the scalar from the
  // query.
  EXPECT_EQ(got.results.cells()[0][0], counted.scalar());
  // Without selective betting every kind bets on every counted race, so each kind's percent-bet
  // cell must read 100.0%.
  for (std::size_t k = 0; k < kBetKinds; ++k)
    EXPECT_EQ(got.results.cell(BacktestResults::kPercentBet, static_cast<BacktestKind>(k)),
              "100.0%");

  // The same window, now with the bet filters, bet multiples, a custom pattern and a 40 percent
  // out-of-sample split: the sweep and the replay must still match cell for cell.
  BacktestForm selective = form(250);
  selective.bets.selectiveBet = true;
  selective.bets.lowPR = true;
  selective.bets.prLow.fill("85");
  selective.bets.highOdds = true;
  selective.bets.oddsHigh.fill("2.5");
  selective.bets.betMultiple = true;
  selective.bets.multiple = {"2", "1", "3", "1", "1", "2", "1", "1", "1", "2"};
  selective.customPattern = "12/12/3456/3456";
  selective.outOfSample = true;
  selective.outOfSamplePercent = "40";
  const BacktestParameters chosen = parameters(selective);
  expectSameOutcome(sweep(chosen), reference(chosen));
}

TEST_P(BacktestE2E, TheCommandAnnouncesTheDefaultsAndPrintsTheSweepsTables) {
  const std::string home = paths_.home().string();
  std::vector<std::string> args = {"korvane-cli",          "--home", home,       "--track",
                                   std::to_string(track_), "--yes",  "backtest", "--csv"};
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  // The command is another program on the track: this one lets go of it first.
  session_.db.reset();
  session_.trackLock.reset();
  std::ostringstream out, err;
  std::istringstream in;
  // --yes answers the prompt, so the empty input stream is never read.
  ASSERT_EQ(runCli(static_cast<int>(argv.size()), argv.data(), out, err, in), 0) << err.str();
  // The prompt goes to err with the default answer shown. The 40 iterations and 1001 races are
  // what the command's defaults give on this fixture's span.
  EXPECT_EQ(err.str(), "There will be 40 iterations across 1001 races.  Continue? [Yes]\n");

  // Reopened so that sweep() can compute the expected tables from the same database after the
  // command has released it.
  session_.db = TrackDatabase::open(paths_.trackDatabase(Track(track_)));
  // Mirrors the command's defaults: the span's default range, with sweeping on and no factors
  // given.
  BacktestForm defaults;
  defaults.from = std::to_string(span_.defaultFrom());
  defaults.to = std::to_string(span_.defaultTo());
  defaults.sweep = true;
  const BacktestOutcome expected = sweep(parameters(defaults));
  std::ostringstream csv;
  // Rebuilds the CSV the command should print: the results rows joined by commas, then a blank
  // line, the header, and one row per best set with its weights, value and luck.
  for (const auto& row : expected.results.cells()) {
    for (std::size_t c = 0; c < row.size(); ++c) csv << (c ? "," : "") << row[c];
    csv << "\n";
  }
  csv << "\nSet,Speed,Break,Close,Class,Trouble,Value,Luck p\n";
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    const BestValues::Best& best = expected.best[static_cast<BestValues::Set>(s)];
    csv << kBestSetCaptions[s];
    for (const std::string& w : best.weights) csv << "," << w;
    // Stops the test before an empty luck value would be dereferenced.
    ASSERT_TRUE(expected.luck[s]) << kBestSetCaptions[s];
    csv << "," << best.value << "," << LuckText(*expected.luck[s]) << "\n";
  }
  EXPECT_EQ(out.str(), csv.str());
}

TEST_P(BacktestE2E, TheCommandWritesEachRacesReturnsAndWalksForward) {
  const std::string home = paths_.home().string();
  const std::string returns = (folder_.path() / "returns.csv").string();
  std::vector<std::string> args = {"korvane-cli",          "--home", home,        "--track",
                                   std::to_string(track_), "--yes",  "backtest",  "--single",
                                   "--walk-forward",       "4",      "--returns", returns};
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  session_.db.reset();
  session_.trackLock.reset();
  std::ostringstream out, err;
  std::istringstream in;
  ASSERT_EQ(runCli(static_cast<int>(argv.size()), argv.data(), out, err, in), 0) << err.str();
  session_.db = TrackDatabase::open(paths_.trackDatabase(Track(track_)));

  // Without sweep, this is the single pass whose race-by-race returns the file should hold.
  BacktestForm single;
  single.from = std::to_string(span_.defaultFrom());
  single.to = std::to_string(span_.defaultTo());
  const BacktestOutcome pass = sweep(parameters(single));
  // One row per race counted and kind, after the header; every return as the table adds it.
  std::ifstream file(returns);
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "RaceID,Date,TimeOfDay,RaceNumber,Kind,Picks,Stake,Return");
  std::int64_t rows = 0;
  double winReturn = 0;
  while (std::getline(file, line)) {
    ++rows;
    std::vector<std::string> cells;
    std::stringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    // Each row must split into exactly eight fields, so no cell may contain a comma.
    ASSERT_EQ(cells.size(), 8u) << line;
    // Only Win rows are summed, using the Return column, to compare against the Win dollars-won
    // cell.
    if (cells[4] == "Win") winReturn += std::stod(cells[7]);
  }
  // One row for each pair of counted race and bet kind.
  EXPECT_EQ(rows, pass.results.raceCount() * std::int64_t(kBetKinds));
  // The summed returns are rounded to two places because the table cell is text in that format.
  EXPECT_EQ(FormatFixed(winReturn, 2),
            pass.results.cell(BacktestResults::kDollarsWon, BacktestKind::Win));
  // The walk-forward's blocks and chained totals follow the tables.
  EXPECT_NE(out.str().find("\nBlock"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nChained"), std::string::npos) << out.str();
}

// The lambda names the cases Track0 to Track3.
INSTANTIATE_TEST_SUITE_P(EachTrack, BacktestE2E, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

}  // namespace
}  // namespace korvane::testing
