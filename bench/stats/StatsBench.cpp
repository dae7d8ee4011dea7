// The statistics windows on a 180-day track database (some 5,000 races and 40,000 runs), and the
// kennel analysis as the number of kennels grows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/TrackDatabase.h"
#include "core/stats/GradeTimes.h"
#include "core/stats/KennelStats.h"
#include "core/stats/PostBias.h"
#include "core/stats/PostStatistics.h"

namespace {

using namespace korvane;

// With eight runners each, 5000 races make 40,000 history rows.
constexpr int kRaces = 5000;
constexpr int kRunnersPerRace = 8;

// A track database of kRaces races with eight runners each, dogs spread over `kennels`
// kennels, written once per size and kept for the whole run.
TrackDatabase& database(int kennels) {
  // One database per kennel count, built on first use and kept open for the run, so the build is
  // never part of the timed loop.
  static std::map<int, std::unique_ptr<TrackDatabase>> open;
  auto& slot = open[kennels];
  if (slot) return *slot;
  const auto file = std::filesystem::temp_directory_path() /
                    ("korvane-bench-stats-" + std::to_string(kennels) + ".mdb");
  // Any file from an earlier run is deleted, so the data is written fresh every time.
  std::filesystem::remove(file);
  writeTemplateDatabase(file);
  slot = TrackDatabase::open(file);
  Database& db = *slot->dbTrack;
  // A fixed seed makes the data identical on every run.
  std::mt19937 random(42);
  // Returns a value from 0 to n-1, by modulo.
  const auto draw = [&](unsigned n) { return static_cast<std::int64_t>(random() % n); };
  Transaction tx(db);
  for (int k = 1; k <= kennels; ++k)
    db.execute("INSERT INTO Kennels (Name, TrackID) VALUES (?, 0)",
               {Value("Kennel " + std::to_string(k))});
  // There are at least 1200 dogs, or four per kennel once there are more than 300 kennels. Dog d
  // goes to kennel (d-1) mod kennels + 1, which fills kennels round-robin. For example, 100
  // kennels get 12 dogs each, and 5000 kennels get 20,000 dogs, 4 each.
  const int dogs = std::max(kennels * 4, 1200);
  for (int d = 1; d <= dogs; ++d)
    db.execute("INSERT INTO Dogs (Name, KennelID) VALUES (?, ?)",
               {Value("Dog " + std::to_string(d)), Value(std::int64_t{1 + (d - 1) % kennels})});
  const char* grades[] = {"A", "B", "C", "D", "M", "Scl"};
  for (int r = 1; r <= kRaces; ++r) {
    // Every fifth race is 660 long and the others are 550.
    const bool longRace = r % 5 == 0;
    db.execute(
        "INSERT INTO Races (Date, RaceNumber, Length, Grade, WinningTime, TimeofDay) "
        "VALUES (?, ?, ?, ?, ?, 'Evening')",
        {Value("3/05/2008"), Value(std::int64_t{r % 15 + 1}),
         Value(std::int64_t{longRace ? 660 : 550}), Value(grades[draw(6)]),
         Value((longRace ? 38.5 : 30.0) + draw(100) / 100.0)});
    for (int post = 1; post <= kRunnersPerRace; ++post) {
      // Finishes rotate with the race number, so each race's finishes are a permutation of 1 to 8.
      // For example, in race 1, post 1 finishes third.
      const std::int64_t finish = 1 + (post + r) % kRunnersPerRace;
      db.execute(
          "INSERT INTO DogRaceHistory (RaceID, DogID, PostPosition, FirstTurnPosition, "
          "StretchPosition, FinalTurnPosition, FinishPosition, FinishTime, OddsOff) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {Value(std::int64_t{r}), Value(1 + draw(static_cast<unsigned>(dogs))),
           Value(std::int64_t{post}), Value(1 + draw(8)), Value(draw(9)), Value(1 + draw(8)),
           Value(finish), Value((longRace ? 38.5 : 30.0) + finish * 0.12 + draw(40) / 100.0),
           Value(draw(10) == 0 ? std::string("5-2") : std::to_string(1 + draw(20)) + ".40")});
    }
  }
  tx.commit();
  return *slot;
}

void BM_GradeTimes(benchmark::State& state) {
  Database& db = *database(300).dbTrack;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeGradeTimes(db, kDerbyLane));
}
BENCHMARK(BM_GradeTimes)->Unit(benchmark::kMillisecond);

void BM_PostStatistics(benchmark::State& state) {
  Database& db = *database(300).dbTrack;
  for (auto _ : state) benchmark::DoNotOptimize(ComputePostStatistics(db, kDerbyLane));
}
BENCHMARK(BM_PostStatistics)->Unit(benchmark::kMillisecond);

void BM_PostBias(benchmark::State& state) {
  Database& db = *database(300).dbTrack;
  for (auto _ : state) benchmark::DoNotOptimize(ComputePostBias(db));
}
BENCHMARK(BM_PostBias)->Unit(benchmark::kMillisecond);

// For comparison: the post bias as 32 queries of one post and one point each.
void BM_PostBiasOneQueryPerCell(benchmark::State& state) {
  Database& db = *database(300).dbTrack;
  const char* fields[] = {"FirstTurnPosition", "StretchPosition", "FinalTurnPosition",
                          "FinishPosition"};
  for (auto _ : state) {
    for (int p = 1; p <= 8; ++p)
      for (const char* field : fields)
        benchmark::DoNotOptimize(db.query(std::string("SELECT Avg(") + field +
                                          ") FROM DogRaceHistory WHERE PostPosition = " +
                                          std::to_string(p) + " AND " + field + " > 0 ")
                                     .scalar());
  }
}
BENCHMARK(BM_PostBiasOneQueryPerCell)->Unit(benchmark::kMillisecond);

void BM_KennelStats(benchmark::State& state) {
  // The kennel count also sets the dog count, through the max in database(), so 100 and 300
  // kennels both have 1200 dogs.
  Database& db = *database(static_cast<int>(state.range(0))).dbTrack;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeKennelStats(db));
  state.counters["kennels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_KennelStats)->Arg(100)->Arg(300)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_KennelStatsAndSave(benchmark::State& state) {
  TrackDatabase& db = database(static_cast<int>(state.range(0)));
  // Both computing and saving are timed. Each iteration saves again into the same database.
  for (auto _ : state) SaveKennelRatings(db, ComputeKennelStats(*db.dbTrack).rows);
  state.counters["kennels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_KennelStatsAndSave)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
