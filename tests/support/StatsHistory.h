#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/db/TrackDatabase.h"

namespace korvane::testing {

// The statistics' history in an open track database: races, kennels, dogs and runs added
// through the recordsets, as the results download adds them. The core's statistics tests build
// their cases from the pieces; the windows' tests take the small history whole.
class StatsHistory {
 public:
  struct Run {
    std::int64_t race = 0;
    std::int64_t dog = 0;
    int post = 1;
    int firstTurn = 0, stretch = 0, finalTurn = 0, finish = 0;
    double time = 30.0;
    std::string odds = "2.50";
  };

  explicit StatsHistory(TrackDatabase& db) : db_(&db) {}

  std::int64_t addGradedRace(const std::string& grade, int length, double winningTime,
                             const std::string& date = "3/05/2008") {
    Recordset& rs = db_->rsRaces;
    rs.AddNew();
    rs.set("Date", date);
    rs.set("RaceNumber", ++raceNumber_);
    rs.set("TimeofDay", "Evening");
    rs.set("Grade", grade);
    rs.set("Length", length);
    rs.set("WinningTime", winningTime);
    rs.Update();
    return rs.integer("RaceID");
  }

  std::int64_t addKennel(const std::string& name) {
    Recordset& rs = db_->rsKennels;
    rs.AddNew();
    rs.set("Name", name);
    rs.Update();
    return rs.integer("KennelID");
  }

  std::int64_t addDog(const std::string& name, std::int64_t kennel) {
    Recordset& rs = db_->rsDogs;
    rs.AddNew();
    rs.set("Name", name);
    rs.set("KennelID", kennel);
    rs.Update();
    return rs.integer("DogID");
  }

  void addRun(const Run& run) {
    Recordset& rs = db_->rsDogRaceHistory;
    rs.AddNew();
    rs.set("RaceID", run.race);
    rs.set("DogID", run.dog);
    rs.set("PostPosition", run.post);
    rs.set("FirstTurnPosition", run.firstTurn);
    rs.set("StretchPosition", run.stretch);
    rs.set("FinalTurnPosition", run.finalTurn);
    rs.set("FinishPosition", run.finish);
    rs.set("FinishTime", run.time);
    rs.set("OddsOff", run.odds);
    rs.Update();
  }

  // A varied history: `races` races of up to eight runners from the given kennels (each with a
  // few dogs), short and long, with running positions of 0 now and then, odds that are numbers,
  // fractions or missing, and times on and around the edges of the short and long ranges.
  // Uses the generator's raw output only, so the history is the same on every platform.
  void addVariedHistory(int races, unsigned seed, const std::vector<std::int64_t>& kennels) {
    std::mt19937 random(seed);
    const auto pick = [&](unsigned n) { return static_cast<int>(random() % n); };
    std::vector<std::int64_t> dogs;
    for (std::size_t k = 0; k < kennels.size(); ++k)
      for (int d = 0; d < 4; ++d)
        dogs.push_back(addDog("Dog " + std::to_string(k) + "-" + std::to_string(d), kennels[k]));
    const char* grades[] = {"A", "B", "C", "D", "M", "Scl"};
    for (int r = 0; r < races; ++r) {
      const bool longRace = pick(4) == 0;
      const std::int64_t race =
          addGradedRace(grades[pick(6)], longRace ? 660 : 550,
                        longRace ? 38.5 + pick(100) / 100.0 : 30.0 + pick(100) / 100.0);
      const int runners = 6 + pick(3);
      std::vector<int> order(runners);
      for (int i = 0; i < runners; ++i) order[i] = i + 1;
      for (int i = runners - 1; i > 0; --i) std::swap(order[i], order[pick(i + 1)]);
      for (int post = 1; post <= runners; ++post) {
        Run run;
        run.race = race;
        run.dog = dogs[static_cast<std::size_t>(pick(static_cast<unsigned>(dogs.size())))];
        run.post = post;
        run.finish = pick(40) == 0 ? 0 : order[post - 1];
        run.firstTurn = pick(10) == 0 ? 0 : 1 + pick(8);
        run.stretch = pick(10) == 0 ? 0 : 1 + pick(8);
        run.finalTurn = pick(10) == 0 ? 0 : 1 + pick(8);
        const double base = longRace ? 38.5 : 30.0;
        run.time = base + order[post - 1] * 0.13 + pick(50) / 100.0;
        if (pick(30) == 0) run.time = 36.0;
        if (pick(40) == 0) run.time = longRace ? 51.2 : 24.5;
        const int oddsKind = pick(10);
        char odds[16];
        std::snprintf(odds, sizeof odds, "%.2f", 0.5 + pick(400) / 20.0);
        run.odds = oddsKind == 0 ? "----" : oddsKind == 1 ? "5-2" : odds;
        addRun(run);
      }
    }
  }

  // A small hand-made history: three kennels (Idle has no runs), four dogs, and races of
  // grades A and B at both lengths.
  void addSmallHistory() {
    const auto fast = addKennel("Fast Kennel");
    const auto slow = addKennel("Slow Kennel");
    addKennel("Idle Kennel");
    const std::vector<std::int64_t> dogs = {addDog("Quick Silver", fast), addDog("Rapid Ray", fast),
                                            addDog("Sleepy Sam", slow), addDog("Lazy Lou", slow)};
    // Each race: grade, length, winning time, then per post (1 to 4) the finish position,
    // the first-turn position, the time and the odds.
    struct Runner {
      int finish, firstTurn;
      double time;
      const char* odds;
    };
    struct RaceCase {
      const char* grade;
      int length;
      double winningTime;
      std::vector<Runner> runners;
    };
    const std::vector<RaceCase> races = {
        {"A",
         550,
         30.40,
         {{1, 1, 30.40, "2.50"},
          {2, 3, 30.55, "5-2"},
          {3, 2, 30.70, "4.00"},
          {4, 4, 30.90, "6.00"}}},
        {"A",
         550,
         30.60,
         {{2, 2, 30.75, "3.00"},
          {1, 1, 30.60, "1.50"},
          {4, 4, 31.00, "9.00"},
          {3, 3, 30.85, "7.00"}}},
        {"B",
         660,
         39.10,
         {{3, 3, 39.50, "4.00"},
          {1, 1, 39.10, "2.00"},
          {2, 2, 39.30, "3.50"},
          {0, 0, 36.00, "----"}}},
        {"B",
         550,
         31.05,
         {{1, 2, 31.05, "2.20"},
          {4, 4, 31.60, "8.00"},
          {2, 1, 31.20, "3.10"},
          {3, 3, 31.40, "5.00"}}},
    };
    for (const RaceCase& r : races) {
      const auto race = addGradedRace(r.grade, r.length, r.winningTime, "3/04/2008");
      for (std::size_t post = 1; post <= r.runners.size(); ++post) {
        const Runner& runner = r.runners[post - 1];
        addRun({race, dogs[post - 1], static_cast<int>(post), runner.firstTurn, runner.firstTurn,
                runner.finish, runner.finish, runner.time, runner.odds});
      }
    }
  }

 private:
  TrackDatabase* db_;
  int raceNumber_ = 0;
};

}  // namespace korvane::testing
