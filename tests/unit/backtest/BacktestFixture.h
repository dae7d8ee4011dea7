/*
 * Builds a seeded, repeatable track database of 60 races over 40 dogs on top of HandicapFixture.
 * Tests get helpers to read backtest parameters from a form and to run either the weight sweep or
 * the reference replay over the same data, so the two outcomes can be compared. SetUp must run
 * before any helper. It fills the database inside one transaction and sets
 * settings_.NumberOfRaces, which parameters(), sweep() and reference() all read.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/backtest/Backtest.h"
#include "core/backtest/BacktestRace.h"
#include "core/backtest/DatabaseReplay.h"
#include "core/backtest/ReplayLoader.h"
#include "core/backtest/WeightSweep.h"
#include "unit/handicap/HandicapFixture.h"

namespace korvane::testing {

// A small track database of made-up races with every case the replay meets: both lengths,
// trouble comments, missing odds and times, schooling and "AA" races, races without payouts,
// a runner without a finishing position, and RaceIDs with no race at all.
class BacktestFixture : public HandicapFixture {
 protected:
  static constexpr int kRaces = 60;
  static constexpr int kDogs = 40;

  void SetUp() override {
    HandicapFixture::SetUp();
    // The fixed seed makes every run draw the same races; draw(n) returns 0 to n-1 by taking the
    // engine's output modulo n.
    std::mt19937 random(20080305);
    const auto draw = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
    std::vector<std::int64_t> dogs;
    for (int d = 0; d < kDogs; ++d) dogs.push_back(addDog("Dog " + std::to_string(d)));
    const char* grades[] = {"A", "AA", "B", "C", "D", "E", "J", "M", "S", "T"};
    const char* comments[] = {"Evenly", "Bumped 1st", "Crowded", "Led", "Closed", "Inside"};
    Transaction tx(sql());
    for (int r = 1; r <= kRaces; ++r) {
      // Races 13, 26, 39 and 52 are schooling races and every fourth race is long (660 rather than
      // 550), so race 52 is both.
      const bool schooling = r % 13 == 0;
      const bool isLong = r % 4 == 0;
      // The day field is 1 + r/15 and the race number r%15 + 1, so each pair is unique: r = 14
      // gives day 1, race 15, and r = 15 gives day 2, race 1.
      const std::int64_t race = addRace("3/" + std::to_string(1 + r / 15) + "/2008", r % 15 + 1,
                                        schooling ? "Schooling" : "Evening",
                                        schooling ? "Scl" : grades[draw(10)], isLong ? 660 : 550);
      std::vector<std::int64_t> field;
      // Fields hold 3 to 8 dogs.
      const int size = 3 + draw(6);
      // Redraws until the field has distinct dogs; this ends because at most 8 of the 40 dogs are
      // needed.
      while (static_cast<int>(field.size()) < size) {
        const std::int64_t dog = dogs[static_cast<std::size_t>(draw(kDogs))];
        if (std::find(field.begin(), field.end(), dog) == field.end()) field.push_back(dog);
      }
      std::vector<int> finish(field.size());
      std::iota(finish.begin(), finish.end(), 1);
      // Finish positions 1 to size are shuffled with the same engine, so the order depends only on
      // the seed.
      std::shuffle(finish.begin(), finish.end(), random);
      for (std::size_t i = 0; i < field.size(); ++i) {
        // Race 17's first runner gets a null finish position.
        const bool noFinish = r == 17 && i == 0;
        // Times are the base plus 0.11 per finishing place plus up to 0.29 of noise; one draw in
        // ten leaves the time null, and one in seven stores the odds as "----".
        const double base = isLong ? 38.4 : 30.1;
        sql().execute(
            "INSERT INTO DogRaceHistory (RaceID, DogID, PostPosition, FirstTurnPosition, "
            "FinishPosition, FinishTime, Comments, OddsOff) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {Value(race), Value(field[i]), Value(std::int64_t(i + 1)),
             Value(std::int64_t(1 + draw(8))), noFinish ? Value() : Value(std::int64_t(finish[i])),
             draw(10) == 0 ? Value() : Value(base + finish[i] * 0.11 + draw(30) / 100.0),
             Value(std::string(comments[draw(6)])),
             Value(draw(7) == 0 ? std::string("----") : std::to_string(1 + draw(15)) + ".40")});
      }
      // Schooling races and every ninth race get no payout row; every fifth race lacks a Tri price
      // and every eleventh lacks Show2.
      if (!schooling && r % 9 != 0)
        sql().execute(
            "INSERT INTO Payouts (RaceID, Win1, Place1, Show1, Quin, Perf, Tri, Super, Place2, "
            "Show2, Show3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Value(race), Value(3 + draw(200) / 10.0), Value(2.2 + draw(50) / 10.0),
             Value(2.1 + draw(30) / 10.0), Value(10 + draw(900) / 10.0),
             Value(20 + draw(2000) / 10.0), r % 5 == 0 ? Value() : Value(40 + draw(9000) / 10.0),
             Value(100 + draw(90000) / 10.0), Value(2.4 + r % 7 / 10.0),
             r % 11 == 0 ? Value() : Value(2.2 + r % 5 / 10.0), Value(2.1 + r % 3 / 10.0)});
    }
    tx.commit();
    settings_.NumberOfRaces = 6;
  }

  // Each factor row is minimum, maximum, step, giving 3 × 2 × 2 × 2 × 1 = 24 weight combinations.
  BacktestForm form(std::int64_t from, std::int64_t to) {
    BacktestForm f;
    f.from = std::to_string(from);
    f.to = std::to_string(to);
    f.sweep = true;
    f.factors = {
        {{"0", "20", "10"}, {"0", "10", "10"}, {"5", "10", "5"}, {"0", "5", "5"}, {"5", "5", "5"}}};
    return f;
  }

  BacktestParameters parameters(const BacktestForm& f) {
    auto p = ReadBacktestParameters(f, settings_);
    EXPECT_TRUE(p) << p.error();
    return *p;
  }

  // The sweep run on this thread through the fixture's connection.
  BacktestOutcome sweep(const BacktestParameters& p, unsigned threads,
                        BacktestResults start = BacktestResults(),
                        std::function<void(WeightSweep&)> prepare = {}) {
    // An empty start (raceCount of zero) is replaced by a fresh table for the custom pattern; a
    // start with races continues from it.
    WeightSweep run(p, settings_, start.raceCount() ? start : BacktestResults(p.customPattern),
                    BestValues(), threads);
    // The hook runs after construction and before run, so a test can adjust the sweep before any
    // race is replayed.
    if (prepare) prepare(run);
    run.run(sql());
    return run.outcome();
  }

  BacktestOutcome reference(const BacktestParameters& p,
                            BacktestResults start = BacktestResults()) {
    // The reference is replayed through db_ and port_ with the same settings and starting table as
    // sweep(), so the two outcomes can be compared.
    return ReplayByProcedure(*db_, port_, p, settings_,
                             start.raceCount() ? start : BacktestResults(p.customPattern),
                             BestValues());
  }

  HandicapSettings settings_;
};

}  // namespace korvane::testing
