// Parses and stores 180 days of one track's result pages held in memory (no network):
// prints races per second and the time of the whole fill.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TrackSim.h"
#include "core/app/TrackFiles.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "core/results/ResultsDownloader.h"
#include "support/FakeUserPort.h"

namespace {

using namespace korvane;

using testing::FakeUserPort;

// Pages cover the 180 days that end the day before this date.
const CalendarDate kToday{2008, 6, 1};

// Every result page of the 180 days, by the address the program asks for.
const std::map<std::string, std::string>& pagesOf(int track) {
  // Pages are generated once per track and cached. An empty map is taken to mean they are not
  // built yet.
  static std::map<int, std::map<std::string, std::string>> all;
  auto& pages = all[track];
  if (!pages.empty()) return pages;
  // A single simulator with seed 1 serves every track.
  static const tracksim::TrackSim sim(1);
  for (CalendarDate d = kToday.addDays(-180); d < kToday; d = d.addDays(1)) {
    const auto simDate = tracksim::Date::fromYmd(d.year, d.month, d.day);
    for (ChartCard card : {ChartCard::Afternoon, ChartCard::Evening, ChartCard::Schooling}) {
      const auto page = sim.resultsPage(track, simDate, static_cast<tracksim::Card>(card));
      // Cards the simulator has no page for are left out of the map, so the fetcher answers them
      // with the 404 text.
      if (page) pages[ResultsUrl("http://sim", Track(track), d, card, true)] = *page;
    }
  }
  return pages;
}

void BM_Fill180Days(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  const auto& pages = pagesOf(track);
  const auto home = std::filesystem::temp_directory_path() / "korvane-bench-results";
  std::int64_t races = 0;
  for (auto _ : state) {
    // Building a fresh home and opening the database are both paused, so only Download is timed
    // and each iteration starts from an empty database.
    state.PauseTiming();
    std::filesystem::remove_all(home);
    AppPaths paths(home);
    std::filesystem::create_directories(paths.dataFolder());
    std::filesystem::create_directories(paths.settingsFolder());
    writeTemplateDatabase(paths.templateDatabase());
    std::ofstream(paths.handicapTemplate()) << "[HANDICAP]\n";
    std::ofstream(paths.globalSettings()) << "[HOSTS]\nTRACK" << track << "=http://sim\n";
    initTrackFiles(paths, Track(track));
    FakeUserPort port = FakeUserPort::quiet();
    Session session(paths, port, kToday);
    session.selectTrack(Track(track));
    session.FillingDatabase = true;
    OpenTheDatabase(session);
    ResultsDownloader downloader(session, [&](const std::string& url) {
      const auto it = pages.find(url);
      return it == pages.end() ? std::string("404 Not Found") : it->second;
    });
    state.ResumeTiming();

    downloader.Download();

    state.PauseTiming();
    // The races are counted outside timing. The database is then closed before the next iteration
    // removes the folder.
    races = std::stoll(session.db->dbTrack->query("SELECT Count(*) FROM Races").scalar());
    session.db.reset();
    state.ResumeTiming();
  }
  state.counters["races"] = static_cast<double>(races);
  // A rate counter: races times iterations, divided by the measured time, gives races per second.
  state.counters["races_per_second"] =
      benchmark::Counter(static_cast<double>(races) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  std::filesystem::remove_all(home);
}

BENCHMARK(BM_Fill180Days)
    ->ArgName("track")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
