// Win chances on a 180-day simulated track database: reading every race with the replay's
// factors (the backtest's cost), apart from the fit and scoring of both models on them.
#include <benchmark/benchmark.h>

#include "SimulatedTrack.h"
#include "core/backtest/ReplayLoader.h"
#include "core/chances/ChanceFit.h"

namespace {

using namespace korvane;

// The track is built on the first call and kept for the whole run, so both benchmarks share one
// filled database. The static's destructor deletes its folder at exit.
bench::SimulatedTrack& track() {
  static bench::SimulatedTrack t("korvane-bench-chances");
  return t;
}

// Loads race ids 1 through lastRace in turn through a single loader.
std::vector<RaceFacts> readRaces() {
  bench::SimulatedTrack& t = track();
  ReplayLoader loader(*t.session->db->dbTrack, t.session->settings);
  std::vector<RaceFacts> races;
  for (std::int64_t id = 1; id <= t.lastRace; ++id) races.push_back(loader.load(id));
  return races;
}

void BM_ReadRacesWithFactors(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readRaces());
}
BENCHMARK(BM_ReadRacesWithFactors)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Arg 0 fits without odds and arg 1 with them. The races are read once before the timed loop, so
// only the filtering, fitting and scoring are measured.
void BM_FitAndScore(benchmark::State& state) {
  const std::vector<RaceFacts> replayed = readRaces();
  const bool withOdds = state.range(0) != 0;
  ChanceFitRequest request;
  request.from = 1;
  request.to = track().lastRace;
  request.withOdds = withOdds;
  int races = 0;
  for (auto _ : state) {
    LeftOutRaces leftOut;
    const std::vector<ChanceRace> usable = chanceRacesOf(
        replayed, weightsFor(track().session->settings, LengthClass::Short), withOdds, leftOut);
    const auto report = fitChances(usable, request, "6/1/2008", leftOut);
    // A failed fit marks the run with the fit's own error message.
    if (!report) state.SkipWithError(report.error().c_str());
    races = int(usable.size());
    benchmark::DoNotOptimize(report);
  }
  // The number of races that passed chanceRacesOf on the last iteration.
  state.counters["races"] = races;
}
BENCHMARK(BM_FitAndScore)
    ->ArgName("with_odds")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
