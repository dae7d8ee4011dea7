/*
 * Builds a fixed history in an open track database through its recordsets, in the order the
 * foreign keys need: kennels first, then dogs tied to their kennel IDs, then races, each followed
 * by its runners. Each race has four runners on posts 1 to 4, and the dog on post p is always the
 * p-th dog of the list, so posts 5 to 8 never have a run. All races share one date and evening and
 * are numbered 1 to 4.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/db/TrackDatabase.h"

namespace korvane::testing {

// A small hand-made history in an open track database, added through the recordsets as the
// results download adds it: three kennels (Idle has no runs), four dogs, and races of grades A
// and B at both lengths.
class StatsHistory {
 public:
  // Keeps a reference, so the database must outlive this object.
  explicit StatsHistory(TrackDatabase& db) : db_(db) {}

  void add() {
    const auto fast = kennel("Fast Kennel");
    const auto slow = kennel("Slow Kennel");
    // Idle Kennel's ID is not kept because no dog is added to it.
    kennel("Idle Kennel");
    // The index of each dog is its post minus one in every race: Quick Silver always on post 1,
    // Lazy Lou always on post 4.
    const std::vector<std::int64_t> dogs = {dog("Quick Silver", fast), dog("Rapid Ray", fast),
                                            dog("Sleepy Sam", slow), dog("Lazy Lou", slow)};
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
    // The 660 race's post 4 has finish and first-turn position 0 with odds "----", and race 1's
    // post 2 gives its odds as "5-2" rather than a decimal.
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
    // Counts the races so each gets the next race number, from 1 to 4.
    int number = 0;
    for (const RaceCase& r : races) {
      Recordset& rs = db_.rsRaces;
      rs.AddNew();
      rs.set("Date", "3/04/2008");
      rs.set("RaceNumber", ++number);
      rs.set("TimeofDay", "Evening");
      rs.set("Grade", r.grade);
      rs.set("Length", r.length);
      rs.set("WinningTime", r.winningTime);
      rs.Update();
      // The new race's ID is read back after Update so its runners can refer to it.
      const auto race = rs.integer("RaceID");
      for (std::size_t post = 1; post <= r.runners.size(); ++post) {
        const Runner& runner = r.runners[post - 1];
        Recordset& history = db_.rsDogRaceHistory;
        history.AddNew();
        history.set("RaceID", race);
        history.set("DogID", dogs[post - 1]);
        history.set("PostPosition", static_cast<int>(post));
        history.set("FirstTurnPosition", runner.firstTurn);
        // Only two positions are given per runner: the stretch repeats the first turn, and the
        // final turn repeats the finish.
        history.set("StretchPosition", runner.firstTurn);
        history.set("FinalTurnPosition", runner.finish);
        history.set("FinishPosition", runner.finish);
        history.set("FinishTime", runner.time);
        history.set("OddsOff", runner.odds);
        history.Update();
      }
    }
  }

  // Adds a kennel and returns its KennelID as read back after Update.
  std::int64_t kennel(const std::string& name) {
    Recordset& rs = db_.rsKennels;
    rs.AddNew();
    rs.set("Name", name);
    rs.Update();
    return rs.integer("KennelID");
  }

  // Adds a dog under the given KennelID and returns its DogID as read back after Update.
  std::int64_t dog(const std::string& name, std::int64_t kennel) {
    Recordset& rs = db_.rsDogs;
    rs.AddNew();
    rs.set("Name", name);
    rs.set("KennelID", kennel);
    rs.Update();
    return rs.integer("DogID");
  }

 private:
  TrackDatabase& db_;
};

}  // namespace korvane::testing
