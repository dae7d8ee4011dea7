// Race card rebuilds and tip sheets on synthetic track databases: 180 days of two cards of 15
// races (some 43,000 history rows), ten times as many days with dogs retiring and new ones coming,
// and ten times as many days with the same dogs throughout (the longest histories per dog).
// Prints cards per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "core/db/TrackDatabase.h"
#include "core/handicap/RaceCardBuilder.h"
#include "core/handicap/TipSheet.h"
#include "support/FakeUserPort.h"

namespace {

using namespace korvane;

using testing::FakeUserPort;

// The number of races on each of the two daily cards. The rebuild benchmark also uses it to cycle
// race numbers 1 through 15.
constexpr int kRacesPerCard = 15;
// The size of the pool that fields are drawn from. Retired dogs are replaced in their own slot, so
// the pool never changes size.
constexpr int kActiveDogs = 600;
// Indexed by month minus one for the card headers.
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kComments[] = {"Evenly",          "Led throughout", "Closed well", "Faded",
                                 "Bumped 1st turn", "Crowded early",  "Blocked str", "Inside",
                                 "Steady effort",   "Collided",       "Wide turn",   "Pinched back",
                                 "Good early",      "Outside"};
// Ten entries, so that pick(10) chooses one of them. B, C and D each appear twice and are drawn
// twice as often.
const char* const kGrades[] = {"A", "B", "C", "D", "M", "J", "AA", "C", "D", "B"};

// Owns one benchmark database together with the last evening's program.
struct Track {
  // The database is reset first, so it is closed before its folder is removed. Errors from the
  // removal are ignored.
  ~Track() {
    if (session) session->db.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }

  FakeUserPort port = FakeUserPort::quiet();
  std::filesystem::path home;
  std::unique_ptr<Session> session;
  RaceProgram program;  // the last evening card, as downloaded
};

// Fills a database: `days` days of an afternoon and an evening card. Dogs race for 250 to 550
// days and are then replaced, unless `retire` is false.
std::unique_ptr<Track> makeTrack(int days, bool retire) {
  auto t = std::make_unique<Track>();
  // The folder name carries the day count plus r or s, so each argument pair gets its own home.
  // remove_all clears anything left from an earlier run.
  t->home = std::filesystem::temp_directory_path() /
            ("korvane-bench-handicap-" + std::to_string(days) + (retire ? "r" : "s"));
  std::filesystem::remove_all(t->home);
  AppPaths paths(t->home);
  std::filesystem::create_directories(paths.dataFolder());
  writeTemplateDatabase(paths.trackDatabase(kDerbyLane));
  t->session = std::make_unique<Session>(paths, t->port, CalendarDate{2008, 6, 1});
  // The session is handed the Derby Lane database directly, and UseSpeedAdjustPP is set for every
  // card built from it.
  t->session->db = TrackDatabase::open(paths.trackDatabase(kDerbyLane));
  t->session->settings.UseSpeedAdjustPP = true;
  Database& db = *t->session->db->dbTrack;

  // A fixed seed means every run writes the same history, so timings can be compared across runs.
  std::mt19937 rng(20080305);
  const auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  // Gives an integer from 0 to n-1 inclusive.
  const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

  struct Dog {
    std::int64_t id;
    double ability;
    int retiresOn;
  };
  // All inserts share one transaction, which is committed at the end.
  Transaction tx(db);
  const CachedStatement addKennel = db.prepare("INSERT INTO Kennels (Name) VALUES (?)");
  for (int k = 1; k <= 40; ++k) {
    addKennel->bind({Value("Kennel " + std::to_string(k))});
    addKennel->step();
  }
  const CachedStatement addDog =
      db.prepare("INSERT INTO Dogs (Name, Color, Sex, KennelID) VALUES (?, ?, ?, ?)");
  int named = 0;
  const auto newDog = [&](int today) {
    // Dogs are numbered in insert order. Odd numbers get M, even numbers get F, and each dog gets
    // a kennel from 1 to 40.
    addDog->bind({Value("Dog " + std::to_string(++named)), Value("Brindle"),
                  Value(std::string(named % 2 ? "M" : "F")), Value(std::int64_t(1 + pick(40)))});
    addDog->step();
    // A career lasts 250 to 549 days. Dogs made on day 0 retire after a random part of a career,
    // so their replacements are staggered. For example, a career of 400 gives a retirement on day
    // 0 to 399. Later dogs serve a full career. When retire is false, retiresOn is days + 1, which
    // is past the last day, so no dog is ever replaced.
    const int career = 250 + pick(300);
    return Dog{db.lastInsertRowId(), uniform(-0.4, 0.4),
               retire ? today + (today == 0 ? pick(career) : career) : days + 1};
  };
  std::vector<Dog> active;
  for (int i = 0; i < kActiveDogs; ++i) active.push_back(newDog(0));

  const CachedStatement addRace = db.prepare(
      "INSERT INTO Races (Date, RaceNumber, Length, Grade, WinningTime, TimeofDay) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  const CachedStatement addRun = db.prepare(
      "INSERT INTO DogRaceHistory (RaceID, DogID, PostPosition, FirstTurnPosition, "
      "StretchPosition, FinalTurnPosition, FinishPosition, FinishTime, Comments, OddsOff, Weight) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const CalendarDate first = CalendarDate{2008, 6, 1}.addDays(-days);
  for (int day = 0; day < days; ++day) {
    // Retirement is checked at the start of each day, before that day's races are drawn.
    for (Dog& dog : active)
      if (dog.retiresOn <= day) dog = newDog(day);
    const CalendarDate date = first.addDays(day);
    const std::string dateText = kDerbyLane.storedDateText(date);
    for (const char* card : {"Afternoon", "Evening"}) {
      for (int race = 1; race <= kRacesPerCard; ++race) {
        // About three races in ten are 660 long and the rest are 550.
        const bool isLong = pick(10) < 3;
        const std::string grade = kGrades[pick(10)];
        std::vector<Dog*> field;
        // Draws eight distinct dogs by rejection: a dog already in the field is drawn again.
        while (field.size() < 8) {
          Dog* d = &active[pick(kActiveDogs)];
          if (std::find(field.begin(), field.end(), d) == field.end()) field.push_back(d);
        }
        // A random permutation of places 1 to 8 gives each post a different finish.
        std::vector<int> finish = {1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(finish.begin(), finish.end(), rng);
        addRace->bind({Value(dateText), Value(std::int64_t(race)),
                       Value(std::int64_t(isLong ? 660 : 550)), Value(grade),
                       Value(isLong ? 37.5 : 30.2), Value(std::string(card))});
        addRace->step();
        const std::int64_t raceID = db.lastInsertRowId();
        for (int post = 1; post <= 8; ++post) {
          const Dog& d = *field[post - 1];
          const int fin = finish[post - 1];
          // The time is the base winning time, plus the dog's ability, plus 0.09 for each place
          // behind the winner, plus noise of up to 0.15. For example, a short race with ability
          // 0.1 and third place gives 30.2 + 0.1 + 0.18 = 30.48 before noise.
          const double time =
              (isLong ? 37.5 : 30.2) + d.ability + 0.09 * (fin - 1) + uniform(-0.15, 0.15);
          addRun->bind({Value(raceID), Value(d.id), Value(std::int64_t(post)),
                        Value(std::int64_t(1 + pick(8))), Value(std::int64_t(1 + pick(8))),
                        Value(std::int64_t(1 + pick(8))), Value(std::int64_t(fin)),
                        Value(double(float(time))), Value(std::string(kComments[pick(14)])),
                        Value(std::string("3.40")), Value(std::string("70"))});
          addRun->step();
        }
      }
    }
    // The last evening card is the program of the benchmarks: its races and their dogs.
    if (day == days - 1) {
      RaceProgram& p = t->program;
      p.layout = EntriesLayout::A;
      // Index 0 is left empty, so the first race lands at index 1.
      p.RaceHeaders.assign(1, "");
      p.RaceDogIDs.assign(1, "");
      // The races and dogs are read back from the stored rows, so the program's dog ids are the
      // stored DogIDs, in post order.
      const QueryResult races = db.query(
          "SELECT RaceID, RaceNumber, Length, Grade FROM Races WHERE Date = ? AND TimeofDay = "
          "'Evening' ORDER BY RaceNumber",
          {Value(dateText)});
      for (std::size_t r = 0; r < races.rowCount(); ++r) {
        p.RaceHeaders.push_back(date.weekdayName() + " " + kMonths[date.month - 1] + " " +
                                date.dd() + " " + date.yyyy() + " Evening Grade " +
                                races.text(r, "Grade") + " " + races.text(r, "Length"));
        const QueryResult dogs =
            db.query("SELECT DogID FROM DogRaceHistory WHERE RaceID = ? ORDER BY PostPosition",
                     {Value(std::stoll(races.text(r, "RaceID")))});
        std::string list;
        // Builds a comma-separated list with no separator before the first id.
        for (std::size_t i = 0; i < dogs.rowCount(); ++i) list += (i ? "," : "") + dogs.text(i, 0);
        p.RaceDogIDs.push_back(list);
      }
      // Adds one empty info entry per header, including the one at index 0.
      p.RaceInfo.assign(p.RaceHeaders.size(), "");
      p.CurrentRace = 1;
    }
  }
  tx.commit();
  return t;
}

// Databases are built lazily, one per (days, retire) pair, and kept for the whole run, so the
// build is never part of the timed loop.
Track& track(int days, bool retire) {
  static std::map<std::pair<int, bool>, std::unique_ptr<Track>> tracks;
  auto& t = tracks[{days, retire}];
  if (!t) t = makeTrack(days, retire);
  return *t;
}

// Runs after the timed loop and counts the history rows, so the label shows the database's size.
void setLabel(benchmark::State& state, Track& t) {
  const std::string rows =
      t.session->db->dbTrack->query("SELECT count(*) FROM DogRaceHistory").scalar();
  state.SetLabel(rows + " history rows");
}

void BM_RaceCardRebuild(benchmark::State& state) {
  Track& t = track(int(state.range(0)), state.range(1) != 0);
  int race = 0;
  for (auto _ : state) {
    // Cycles through races 1 to 15, so iteration 16 rebuilds race 1 again.
    auto card = LoadGrid1(*t.session, t.program, race % kRacesPerCard + 1);
    benchmark::DoNotOptimize(card);
    ++race;
  }
  state.SetItemsProcessed(state.iterations());  // cards per second
  setLabel(state, t);
}

void BM_TipSheet15Races(benchmark::State& state) {
  Track& t = track(int(state.range(0)), state.range(1) != 0);
  const ShowRace show = [&t](int race) { return LoadGrid1(*t.session, t.program, race); };
  // The first card is built once before timing.
  show(1);
  for (auto _ : state) {
    auto file = PrintToFile(*t.session, t.program, show);
    benchmark::DoNotOptimize(file);
  }
  // Items are races, 15 per sheet.
  state.SetItemsProcessed(state.iterations() * kRacesPerCard);
  setLabel(state, t);
}

// {days, dogs retire}
BENCHMARK(BM_RaceCardRebuild)
    ->Args({180, 1})
    ->Args({1800, 1})
    ->Args({1800, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TipSheet15Races)
    ->Args({180, 1})
    ->Args({1800, 1})
    ->Args({1800, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
