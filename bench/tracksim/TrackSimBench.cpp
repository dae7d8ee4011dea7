// The simulated site's costs: writing 180 days of one track from a cold start (what
// `korvane-tracksim --write` does), one year's meet, and one page from a warm cache.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "SiteWriter.h"
#include "TrackSim.h"

namespace {

using namespace korvane::tracksim;

const Date kToday = Date::fromYmd(2026, 12, 1);

void BM_Write180Days(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  const auto folder = std::filesystem::temp_directory_path() / "korvane-tracksim-bench";
  int pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
    const TrackSim sim(1);  // nothing cached: every meet is run afresh
    pages = SiteWriter::write(sim, track, kToday.plusDays(-180), kToday.plusDays(-1), folder, true)
                .pages;
  }
  std::filesystem::remove_all(folder);
  state.counters["pages"] = pages;
  state.SetLabel(trackProfile(track).name);
}
BENCHMARK(BM_Write180Days)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneMeet(benchmark::State& state) {
  const TrackSim sim(1);
  const Roster& roster = sim.roster(static_cast<int>(state.range(0)));
  std::size_t races = 0;
  for (auto _ : state) {
    const Meet meet(1, roster, 2026);
    races = meet.races().size();
  }
  state.counters["races"] = static_cast<double>(races);
}
BENCHMARK(BM_OneMeet)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_WarmPage(benchmark::State& state) {
  const TrackSim sim(1);
  const std::string path = "/EntriesResult/SP11-20-2026ERes.htm";
  benchmark::DoNotOptimize(sim.page(path, kToday));
  for (auto _ : state) benchmark::DoNotOptimize(sim.page(path, kToday));
}
BENCHMARK(BM_WarmPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
