// The backtest on a 180-day simulated track database: the window's default sweep (40 iterations
// over the last 1001 races) against the straightforward replay that reads every race of every
// iteration from the database, one single pass of each, and a sweep of 100,000 combinations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "SimulatedTrack.h"
#include "core/backtest/DatabaseReplay.h"
#include "core/backtest/RaceCalendar.h"
#include "core/backtest/SweepLuck.h"
#include "core/backtest/WalkForward.h"
#include "core/backtest/WeightSweep.h"

namespace {

using namespace korvane;

using Filled = bench::SimulatedTrack;

// Made once for the run.
Filled& filled() {
  static Filled f("korvane-bench-backtest");
  return f;
}

// The window's parameters: the last 1001 races, and the default ranges or the given ones.
BacktestParameters parameters(bool sweep,
                              std::array<FactorBoxes, 5> ranges = BacktestForm().factors,
                              std::int64_t races = 1001) {
  Filled& f = filled();
  BacktestForm form;
  form.from = std::to_string(f.lastRace - races + 1);
  form.to = std::to_string(f.lastRace);
  form.sweep = sweep;
  form.factors = ranges;
  return *ReadBacktestParameters(form, f.session->settings);
}

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

BacktestOutcome sweep(const BacktestParameters& p) {
  Filled& f = filled();
  WeightSweep run(p, f.session->settings, BacktestResults(p.customPattern), BestValues());
  run.run(*f.session->db->dbTrack);
  return run.outcome();
}

BacktestOutcome straight(const BacktestParameters& p) {
  Filled& f = filled();
  return ReplayByProcedure(*f.session->db, f.port, p, f.session->settings,
                           BacktestResults(p.customPattern), BestValues());
}

// Both ways in one run, with the figures the sweep is held to: at least 30 times faster than
// the straightforward replay, and at most twice one single pass of it.
void BM_DefaultSweepAgainstStraightReplay(benchmark::State& state) {
  const BacktestParameters swept = parameters(true);
  const BacktestParameters single = parameters(false);
  double sweepSeconds = 0, straightSeconds = 0, passSeconds = 0, sweepPassSeconds = 0;
  bool same = false;
  for (auto _ : state) {
    BacktestOutcome a, b;
    sweepSeconds = seconds([&] { a = sweep(swept); });
    straightSeconds = seconds([&] { b = straight(swept); });
    passSeconds = seconds([&] { straight(single); });
    sweepPassSeconds = seconds([&] { sweep(single); });
    same = a.results == b.results && a.best == b.best;
  }
  state.counters["sweep_s"] = sweepSeconds;
  state.counters["straight_s"] = straightSeconds;
  state.counters["straight_pass_s"] = passSeconds;
  state.counters["sweep_pass_s"] = sweepPassSeconds;
  state.counters["times_faster"] = straightSeconds / sweepSeconds;
  state.counters["sweep_over_pass"] = sweepSeconds / passSeconds;
  state.counters["same_results"] = same ? 1 : 0;
}
BENCHMARK(BM_DefaultSweepAgainstStraightReplay)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_DefaultSweep(benchmark::State& state) {
  const BacktestParameters p = parameters(true);
  for (auto _ : state) benchmark::DoNotOptimize(sweep(p));
}
BENCHMARK(BM_DefaultSweep)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10 x 10 x 10 x n x n weight combinations over 1000 races (n = 10: 100,000 of them).
void BM_SweepCombinations(benchmark::State& state) {
  const std::string last = std::to_string(state.range(0) - 1);
  const BacktestParameters p = parameters(
      true,
      {{{"0", "45", "5"}, {"0", "9", "1"}, {"0", "9", "1"}, {"0", last, "1"}, {"0", last, "1"}}},
      1000);
  for (auto _ : state) benchmark::DoNotOptimize(sweep(p));
  state.counters["combinations"] = static_cast<double>(p.combinations());
  state.counters["races"] = static_cast<double>(p.sweepRaces());
  state.counters["ns_per_race"] =
      benchmark::Counter(static_cast<double>(p.combinations() * p.sweepRaces()) *
                             static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepCombinations)
    ->ArgName("n")
    ->Arg(2)
    ->Arg(10)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The results table's cells with A/E and the ROI interval of every kind, as a run ends.
void BM_DefaultTableCells(benchmark::State& state) {
  const BacktestOutcome outcome = sweep(parameters(true));
  for (auto _ : state) benchmark::DoNotOptimize(outcome.results.cells());
}
BENCHMARK(BM_DefaultTableCells)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reality check alone on made-up returns: 2,000 sets over 1,000 races, Win, Place and Show,
// no two sets alike.
void BM_RealityCheck2000Sets(benchmark::State& state) {
  std::mt19937_64 random(5);
  std::vector<ReturnSeries> series(2000);
  for (ReturnSeries& set : series)
    for (std::size_t k = 0; k < 3; ++k) {
      set.net[k].resize(1000);
      set.stake[k].assign(1000, 2);
      for (float& n : set.net[k]) n = random() % 6 == 0 ? 8.8f : -2.0f;
    }
  std::array<std::optional<std::int64_t>, BestValues::kSets> best{};
  best.fill(7);
  for (auto _ : state) benchmark::DoNotOptimize(LuckOfBestSets(series, best));
}
BENCHMARK(BM_RealityCheck2000Sets)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A sweep of 2,000 sets over 1,000 races with their luck worked out.
void BM_Sweep2000SetsWithLuck(benchmark::State& state) {
  const BacktestParameters p = parameters(
      true,
      {{{"0", "45", "5"}, {"0", "9", "1"}, {"0", "9", "1"}, {"0", "1", "1"}, {"0", "0", "1"}}},
      1000);
  bool computed = false;
  for (auto _ : state) computed = sweep(p).luck[BestValues::kWinROI].has_value();
  state.counters["combinations"] = static_cast<double>(p.combinations());
  state.counters["luck_computed"] = computed ? 1 : 0;
}
BENCHMARK(BM_Sweep2000SetsWithLuck)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// `backtest --walk-forward 6` with the default ranges: the sweep, then six blocks in race order.
void BM_WalkForward6(benchmark::State& state) {
  Filled& f = filled();
  const BacktestParameters p = parameters(true);
  for (auto _ : state) {
    WeightSweep run(p, f.session->settings, BacktestResults(p.customPattern), BestValues());
    run.run(*f.session->db->dbTrack);
    const std::vector<RaceFacts> ordered =
        InRaceOrder(run.races(), ReadRaceOrders(*f.session->db->dbTrack));
    benchmark::DoNotOptimize(WalkForward(ordered, 6, p));
  }
}
BENCHMARK(BM_WalkForward6)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
