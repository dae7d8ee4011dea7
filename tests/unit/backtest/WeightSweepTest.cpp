// The sweep against the straightforward replay on a small made-up database: every cell and
// every best set the same, with any number of workers, in both betting modes, out of sample;
// and a stop keeps what the completed iterations gave.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "core/backtest/BacktestRun.h"
#include "core/base/JobGate.h"

#include "unit/backtest/BacktestFixture.h"
#include "unit/backtest/SameOutcome.h"

namespace korvane::testing {
namespace {

// The tests build parameters from the fixture's form and compare what WeightSweep produces against
// the fixture's reference replay. The sweep helper takes a worker count, an optional starting
// table and an optional hook that can install a race hook. Two ways of reading a race are compared
// first and then relied on: ReplayLoader, and ReadRaceFactsByProcedure, which asks the database
// race by race. expectSame adds the iteration count, the shown weights and the last race to the
// shared outcome comparison. A stop comes either from the race hook, which is given the iteration
// and the race reached in it, or from the JobGate while the watching port runs checks on each
// event pump.
void expectSame(const BacktestOutcome& sweep, const BacktestOutcome& reference) {
  expectSameOutcome(sweep, reference);
  EXPECT_EQ(sweep.completedIterations, reference.completedIterations);
  EXPECT_EQ(sweep.shownWeights, reference.shownWeights);
  EXPECT_EQ(sweep.lastRace, reference.lastRace);
}

class WeightSweepTest : public BacktestFixture {};

// ReplayLoader's facts must match the procedures' for each race, dog by dog and for every post's
// odds. The loop runs two IDs past kRaces, so those reads are compared too.
TEST_F(WeightSweepTest, ReadsEachRaceAsTheProceduresDo) {
  ReplayLoader loader(sql(), settings_);
  for (std::int64_t r = 1; r <= kRaces + 2; ++r) {
    const RaceFacts fast = loader.load(r);
    const RaceFacts slow = ReadRaceFactsByProcedure(*db_, port_, r, settings_);
    ASSERT_EQ(fast.field.size(), slow.field.size()) << r;
    for (std::size_t d = 0; d < fast.field.size(); ++d) {
      const ReplayDog& a = fast.field[d];
      const ReplayDog& b = slow.field[d];
      // std::tie compares the six values as one tuple, and the streamed race and dog say which
      // pair differed.
      EXPECT_EQ(std::tie(a.post, a.speedScore, a.breakAverage, a.closeAverage, a.classRating,
                         a.troubleRating),
                std::tie(b.post, b.speedScore, b.breakAverage, b.closeAverage, b.classRating,
                         b.troubleRating))
          << "race " << r << " dog " << d;
    }
    EXPECT_EQ(fast.grade, slow.grade) << r;
    EXPECT_EQ(fast.finish, slow.finish) << r;
    EXPECT_EQ(fast.payoffCents, slow.payoffCents) << r;
    for (const ReplayDog& dog : fast.field) {
      // Odds are looked up by post for each dog of the fast field, and both their state and value
      // must agree.
      EXPECT_EQ(fast.oddsOfPost(dog.post).state, slow.oddsOfPost(dog.post).state) << r;
      EXPECT_EQ(fast.oddsOfPost(dog.post).value, slow.oddsOfPost(dog.post).value) << r;
    }
  }
  // Reading through the procedures must not have reported anything through the port.
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(WeightSweepTest, EveryCellAndBestSetAgreeWithTheStraightReplay) {
  const BacktestParameters p = parameters(form(1, kRaces + 3));
  const BacktestOutcome expected = reference(p);
  EXPECT_EQ(expected.completedIterations, 24);
  // One, two and five workers must all give the straight replay's outcome, so the way iterations
  // are shared among workers changes no cell or best set.
  for (unsigned threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    const BacktestOutcome got = sweep(p, threads);
    expectSame(got, expected);
    EXPECT_FALSE(got.stopped);
    // The range reaches three IDs past kRaces, and each of the 24 combinations counts every ID in
    // it.
    EXPECT_EQ(got.processed, 24 * (kRaces + 3));
  }
}

TEST_F(WeightSweepTest, ThousandsOfCombinationsSharedOutInBlocksKeepTheEarliestOfEqualValues) {
  BacktestForm f = form(20, 34);
  // Each range is from, to and step, giving 6, 6, 4, 4 and 2 values: 6 × 6 × 4 × 4 × 2 = 1152.
  f.factors = {
      {{"0", "5", "1"}, {"0", "5", "1"}, {"0", "3", "1"}, {"0", "3", "1"}, {"0", "1", "1"}}};
  const BacktestParameters p = parameters(f);
  ASSERT_EQ(p.combinations(), 1152);
  // The same iterations one after another, on the races read through the procedures.
  std::vector<RaceFacts> races;
  // The races are read once and reused for every combination.
  for (std::int64_t r = p.from; r <= p.to; ++r)
    races.push_back(ReadRaceFactsByProcedure(*db_, port_, r, settings_));
  BestValues best;
  best.resetValues();
  BacktestResults last(p.customPattern);
  // Combinations are scored in index order, so where two reach the same value RecordBestValues
  // sees the earlier first. The sweep must keep that same one whatever blocks its workers take.
  for (std::int64_t c = 0; c < p.combinations(); ++c) {
    // Clearing per combination leaves the last combination's table after the loop, which the
    // sweep's results must equal.
    last.clear(p.customPattern);
    ScoreRaces(last, races, p.combination(c), p.rules, CustomBet(p.customPattern));
    best.RecordBestValues(last, p.combination(c));
  }
  for (unsigned threads : {2u, 3u}) {
    const BacktestOutcome got = sweep(p, threads);
    EXPECT_EQ(got.best, best) << threads;
    EXPECT_EQ(got.results, last) << threads;
  }
}

TEST_F(WeightSweepTest, SelectiveBetsMultiplesAndACustomPatternAgreeToo) {
  BacktestForm f = form(5, kRaces);
  f.bets.selectiveBet = true;
  f.bets.lowPR = true;
  f.bets.prLow.fill("70");
  f.bets.highOdds = true;
  f.bets.oddsHigh.fill("3");
  f.bets.betMultiple = true;
  f.bets.multiple = {"3", "1.5", "2", "x", "1", "1", "4", "1", "1", "2"};
  f.customPattern = "1/23/234";
  const BacktestParameters p = parameters(f);
  // The two-worker sweep and the reference get the same parameters, so selective bets, the
  // multiples and the custom pattern pass through both.
  expectSame(sweep(p, 2), reference(p));
}

TEST_F(WeightSweepTest, OutOfSampleScoresTheBestSetsOnTheLaterRaces) {
  BacktestForm f = form(1, kRaces);
  f.outOfSample = true;
  f.outOfSamplePercent = "25";
  const BacktestParameters p = parameters(f);
  const BacktestOutcome got = sweep(p, 2);
  expectSame(got, reference(p));
  ASSERT_TRUE(got.holdoutValues);
  // With 25 percent held out, the 24 combinations sweep 45 races and the later 15 add only once,
  // giving 24 × 45 + 15.
  EXPECT_EQ(got.processed, 24 * 45 + 15);
  // The running returns cover the whole range.
  for (const auto& series : got.runningReturns) {
    ASSERT_EQ(series.size(), std::size_t(kRaces));
    EXPECT_EQ(series.front().raceID, 1);
    EXPECT_EQ(series.back().raceID, kRaces);
  }
}

TEST_F(WeightSweepTest, DaysFilledInAfterTheirLaterDaysAreHistoryOfTheRacesRunAfterThem) {
  // Two days before the fixture's first, downloaded last, with the fixture's dogs.
  Transaction tx(sql());
  std::vector<std::int64_t> filled;
  for (int r = 0; r < 12; ++r) {
    // r < 6 puts the first six races on the earlier day and the rest on the later, and r % 6 + 1
    // runs 1 to 6 within each day.
    const std::int64_t race =
        addRace(r < 6 ? "2/28/2008" : "2/29/2008", r % 6 + 1, "Evening", "B", 550);
    filled.push_back(race);
    for (int d = 0; d < 6; ++d)
      addRun(static_cast<std::int64_t>(1 + (r * 7 + d * 3) % kDogs),
             {race, d + 1, (d + r) % 6 + 1, (d * 5 + r) % 6 + 1, 29.8 + ((d + r) % 6) * 0.13});
  }
  tx.commit();

  // The sweep's one read of each history, cut before each race, agrees with the procedures,
  // which ask the database for the rows before each race.
  ReplayLoader loader(sql(), settings_);
  // IDs run to kRaces + 12, so the twelve added races are compared as well.
  for (std::int64_t r = 1; r <= kRaces + 12; ++r) {
    const RaceFacts fast = loader.load(r);
    const RaceFacts slow = ReadRaceFactsByProcedure(*db_, port_, r, settings_);
    ASSERT_EQ(fast.field.size(), slow.field.size()) << r;
    for (std::size_t d = 0; d < fast.field.size(); ++d)
      EXPECT_EQ(
          std::tie(fast.field[d].speedScore, fast.field[d].breakAverage, fast.field[d].closeAverage,
                   fast.field[d].classRating, fast.field[d].troubleRating),
          std::tie(slow.field[d].speedScore, slow.field[d].breakAverage, slow.field[d].closeAverage,
                   slow.field[d].classRating, slow.field[d].troubleRating))
          << "race " << r << " dog " << d;
  }
  // A dog of the first stored race now has the filled days behind it.
  const std::int64_t dog = *wholeNumberOf(
      sql()
          .query("SELECT DogID FROM DogRaceHistory WHERE RaceID = ?", {Value(filled[0])})
          .value(0, 0));
  // The dog's lowest RaceID up to kRaces is its first fixture race. The history loaded for that
  // race must end at the first added race, so history follows the race days and not the ID order.
  const QueryResult firstRun =
      sql().query("SELECT min(RaceID) FROM DogRaceHistory WHERE DogID = ? AND RaceID <= ?",
                  {Value(dog), Value(std::int64_t{kRaces})});
  const std::int64_t race = *wholeNumberOf(firstRun.value(0, 0));
  EXPECT_FALSE(DogHistory::Load(sql(), dog, race).rows.empty());
  EXPECT_EQ(DogHistory::Load(sql(), dog, race).rows.back().RaceID, filled[0]);

  // The whole range, added races included, must still sweep as the reference does.
  const BacktestParameters p = parameters(form(1, kRaces + 12));
  expectSame(sweep(p, 2), reference(p));
}

// The window's situation: the run is a job of the gate, its workers reading through their own
// read-only connection, while the window thread watches each time the job lets events run.
class WeightSweepJobTest : public WeightSweepTest {
 protected:
  class WatchingPort : public FakeUserPort {
   public:
    // When empty, a pump does only what the base class does.
    std::function<void()> watch;
    // The base class pumps first, so pumpCount still counts each pump before the test's checks
    // run.
    void pumpEvents() override {
      FakeUserPort::pumpEvents();
      if (watch) watch();
    }
  };

  // 301 x 51 x 2 x 2 combinations on two workers: long enough, even on a fast idle machine, for
  // the window thread to watch it several times and to stop it.
  void SetUp() override {
    WeightSweepTest::SetUp();
    BacktestForm f = form(1, kRaces);
    // Inclusive ranges with step 1 give factor 0 its 301 values and factor 1 its 51.
    f.factors[0] = {"0", "300", "1"};
    f.factors[1] = {"0", "50", "1"};
    p_ = parameters(f);
    // The second argument is the amount of work: every combination times kRaces races.
    run_ = std::make_unique<BacktestRun>(
        std::make_unique<WeightSweep>(p_, settings_, BacktestResults(p_.customPattern),
                                      BestValues(), 2),
        double(p_.combinations() * kRaces));
  }

  // The run gets a factory instead of a connection, and the factory opens the fixture's file
  // read-only each time it is called.
  void runAsAJob() {
    auto job = gate_.start(kBacktestJob, window_);
    ASSERT_TRUE(job);
    run_->run(*job, [this] { return Database::openReadOnly(file_); });
  }

  BacktestParameters p_;
  std::unique_ptr<BacktestRun> run_;
  // Stopping through this gate is how the stop test ends the job.
  JobGate gate_;
  WatchingPort window_;
};

TEST_F(WeightSweepJobTest, IsWatchedWhileItGoesAndEndsAsTheStraightReplay) {
  std::int64_t seen = 0;
  // Runs on each pump while the workers write: processed must never go back, progressValue stays
  // within 0 to 100, and the best so far, the last table and the percent text are read as the
  // window would read them.
  window_.watch = [&] {
    const WeightSweep::Progress now = run_->sweep().progress();
    EXPECT_GE(now.processed, seen);
    seen = now.processed;
    EXPECT_GE(run_->progressValue(), 0);
    EXPECT_LE(run_->progressValue(), 100);
    run_->sweep().bestSoFar();
    run_->sweep().lastCompletedTable();
    run_->percentText();
  };
  runAsAJob();
  // At least one pump shows that the watch ran during the job.
  EXPECT_GT(window_.pumpCount, 0);
  EXPECT_EQ(run_->percentText(), "100.00% COMPLETE");
  EXPECT_FALSE(run_->outcome().stopped);
  // The two-worker job's best sets must equal a one-worker sweep's.
  EXPECT_EQ(run_->outcome().best, sweep(p_, 1).best);
}

TEST_F(WeightSweepJobTest, AStopAskedOfTheJobEndsTheRunAfterTheRaceEachWorkerIsOn) {
  window_.watch = [&] {
    // Once more than three iterations' worth of races is processed, the stop is asked of the gate
    // and not of the sweep.
    if (run_->sweep().progress().processed > 3 * kRaces) gate_.requestStop();
  };
  runAsAJob();
  const BacktestOutcome& got = run_->outcome();
  EXPECT_TRUE(got.stopped);
  EXPECT_GE(got.completedIterations, 1);
  EXPECT_LT(got.completedIterations, p_.combinations());
  EXPECT_LT(got.processed, p_.combinations() * kRaces);
}

TEST_F(WeightSweepTest, NoFinishEstimateBeforeAnIterationCountsAHundredRaces) {
  const BacktestParameters p = parameters(form(1, kRaces));
  // The sweep is built directly and run on the fixture's connection, with no job.
  WeightSweep run(p, settings_, BacktestResults(p.customPattern), BestValues(), 2);
  run.run(sql());
  // Fewer than 100 races in the iteration's table leave no finish estimate, though all 24
  // iterations ran.
  EXPECT_LT(run.outcome().results.raceCount(), 100);
  EXPECT_FALSE(run.progress().estimatePoint);
  EXPECT_EQ(run.progress().processed, 24 * kRaces);
}

TEST_F(WeightSweepTest, ASinglePassMayAddToTheTotalsAlreadyShown) {
  BacktestForm f = form(1, 30);
  f.sweep = false;
  const BacktestParameters p = parameters(f);
  const BacktestOutcome first = sweep(p, 1);
  // Starting from the first pass's table, the second pass adds its races to it, which doubles the
  // race count. Its cells must match the reference given the same starting table.
  const BacktestOutcome kept = sweep(p, 1, first.results);
  EXPECT_EQ(kept.results.raceCount(), 2 * first.results.raceCount());
  EXPECT_EQ(kept.results.cells(), reference(p, first.results).results.cells());
  // Its best sets hold the settings' short-race weights.
  EXPECT_EQ(kept.best[BestValues::kWinPercent].weights,
            (std::array<std::string, 5>{"10", "5", "5", "5", "3"}));
}

TEST_F(WeightSweepTest, AStopInTheThirdIterationKeepsTheSecondsBestSetsAndItsPartialTable) {
  const BacktestParameters p = parameters(form(1, kRaces));
  // Asking a stop at race 7 of iteration 2 leaves iterations 0 and 1 complete.
  const BacktestOutcome got = sweep(p, 1, BacktestResults(), [](WeightSweep& run) {
    run.setRaceHook([&run](std::int64_t iteration, std::int64_t races) {
      if (iteration == 2 && races == 7) run.requestStop();
    });
  });
  // What the straight replay of the first two iterations leaves.
  BacktestParameters two = p;
  // One value per factor, except two for the fourth, gives 1 × 1 × 1 × 2 × 1 = 2 combinations. The
  // assert shows the second is p's second, so this reference replays just the first two
  // iterations.
  two.weights = {{{0}, {0}, {5}, {0, 5}, {5}}};
  ASSERT_EQ(two.combination(1), p.combination(1));
  const BacktestOutcome expected = reference(two);
  EXPECT_TRUE(got.stopped);
  EXPECT_EQ(got.completedIterations, 2);
  EXPECT_EQ(got.best, expected.best);
  // The shown weights and the last race belong to the interrupted iteration. Its table holds races
  // 1 to 7 under combination 2, as rebuilt below.
  EXPECT_EQ(got.shownWeights, p.combination(2));
  EXPECT_EQ(got.lastRace, 7);
  BacktestResults partial(p.customPattern);
  ReplayLoader loader(sql(), settings_);
  for (std::int64_t r = 1; r <= 7; ++r) {
    const RaceFacts race = loader.load(r);
    EvaluateBets(partial, race, BacktestRace(race, p.combination(2)), p.rules,
                 CustomBet(p.customPattern));
  }
  EXPECT_EQ(got.results, partial);
  // Two full passes of kRaces plus the 7 races of the third.
  EXPECT_EQ(got.processed, 2 * kRaces + 7);
  EXPECT_FALSE(got.holdoutValues);
}

TEST_F(WeightSweepTest, AStopWithManyWorkersKeepsAnUnbrokenRunOfIterations) {
  const BacktestParameters p = parameters(form(1, kRaces));
  // Atomic because the three workers call the hook from their own threads.
  std::atomic<int> replayed{0};
  const BacktestOutcome got = sweep(p, 3, BacktestResults(), [&replayed](WeightSweep& run) {
    run.setRaceHook([&run, &replayed](std::int64_t, std::int64_t) {
      // The stop falls 11 races past nine iterations' worth of replays, with workers spread over
      // different iterations.
      if (++replayed == 9 * kRaces + 11) run.requestStop();
    });
  });
  ASSERT_TRUE(got.stopped);
  ASSERT_GE(got.completedIterations, 1);
  ASSERT_LT(got.completedIterations, 24);
  BestValues best;
  best.resetValues();
  ReplayLoader loader(sql(), settings_);
  std::vector<RaceFacts> races;
  for (std::int64_t r = 1; r <= kRaces; ++r) races.push_back(loader.load(r));
  // The expected best sets come from combinations 0 to completedIterations − 1 only, so any
  // iteration finished beyond that unbroken run must not count.
  for (std::int64_t c = 0; c < got.completedIterations; ++c) {
    BacktestResults table(p.customPattern);
    ScoreRaces(table, races, p.combination(c), p.rules, CustomBet(p.customPattern));
    best.RecordBestValues(table, p.combination(c));
  }
  EXPECT_EQ(got.best, best);
}

TEST_F(WeightSweepTest, AStopWhileReadingTheRacesRecordsNothing) {
  const BacktestParameters p = parameters(form(1, kRaces));
  BestValues before;
  const BacktestOutcome got = sweep(p, 2, BacktestResults(), [](WeightSweep& run) {
    run.setRaceHook([&run](std::int64_t iteration, std::int64_t races) {
      // The stop comes in iteration 0 after 12 races, before any iteration completes.
      if (iteration == 0 && races == 12) run.requestStop();
    });
  });
  EXPECT_EQ(got.completedIterations, 0);
  // The best values still hold what resetValues gave them, since nothing was recorded.
  EXPECT_EQ(got.best[BestValues::kWinPercent].value, "-1");
  EXPECT_EQ(got.best[BestValues::kShowROI].value, "-100000");
  EXPECT_EQ(got.lastRace, 12);
  EXPECT_EQ(got.shownWeights, p.combination(0));
  // The partial table of iteration 0 is still kept.
  EXPECT_GT(got.results.raceCount(), 0);
}

TEST_F(WeightSweepTest, ADatabaseFailureEndsTheRunWithItsMessage) {
  const BacktestParameters p = parameters(form(1, kRaces));
  // With Payouts gone, the run's reads of the races fail.
  sql().executeNative("DROP TABLE Payouts");
  const BacktestOutcome got = sweep(p, 2);
  ASSERT_TRUE(got.failure);
  // The failure text ends with the failing step's name on its own line.
  EXPECT_TRUE(got.failure->ends_with("\nError in BacktestRace")) << *got.failure;
  EXPECT_EQ(got.completedIterations, 0);
}

}  // namespace
}  // namespace korvane::testing

namespace korvane::testing {
namespace {

TEST_F(WeightSweepTest, LuckOfTheBestSetsTheSameOnAnyNumberOfWorkersAndNotComputedAboveTheLimit) {
  const BacktestParameters p = parameters(form(1, kRaces));
  const BacktestOutcome one = sweep(p, 1);
  const BacktestOutcome five = sweep(p, 5);
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    // Every best set gets a luck value within 0 to 1, and it must not depend on the worker count.
    ASSERT_TRUE(one.luck[s]) << kBestSetCaptions[s];
    EXPECT_GE(*one.luck[s], 0);
    EXPECT_LE(*one.luck[s], 1);
    EXPECT_EQ(one.luck[s], five.luck[s]) << kBestSetCaptions[s];
  }
  EXPECT_EQ(one.luckNote, "");

  BacktestForm big = form(20, 24);
  // Ranges of 11, 11, 4, 4 and 2 values give 11 × 11 × 4 × 4 × 2 = 3872 combinations, the count
  // the note names.
  big.factors = {
      {{"0", "10", "1"}, {"0", "10", "1"}, {"0", "3", "1"}, {"0", "3", "1"}, {"0", "1", "1"}}};
  const BacktestParameters many = parameters(big);
  ASSERT_GT(many.combinations(), kLuckSetsLimit);
  const BacktestOutcome wide = sweep(many, 2);
  // Above the limit no set's luck is computed, and the note says why.
  for (const auto& luck : wide.luck) EXPECT_FALSE(luck);
  EXPECT_EQ(wide.luckNote, "Luck p was not computed: the sweep tried 3872 sets, more than 2000.");
}

}  // namespace
}  // namespace korvane::testing
