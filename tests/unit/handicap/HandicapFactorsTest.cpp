/*
 * Tests the handicap factors computed from a dog's past races: speed (average time, optionally
 * adjusted by post), break, close, class and trouble. Each factor works on a DogHistory loaded
 * below an exclusive race bound and ordered newest by race date. Each test stores races and runs
 * through the fixture, loads the history and calls the factor functions with settings whose race
 * limit, trouble use and post adjustment it changes. Several tests compare the live rules with
 * FactorRules::backtest(), whose rounding or fallback differs. The named Get procedures read the
 * database themselves, and failures are either told through the port or thrown as NumberedError.
 */
#include <gtest/gtest.h>

#include "core/base/NumberedError.h"
#include "core/handicap/HandicapFactors.h"
#include "unit/handicap/HandicapFixture.h"

namespace korvane {
namespace {

class HandicapFactorsTest : public testing::HandicapFixture {
 protected:
  void SetUp() override {
    HandicapFixture::SetUp();
    settings.NumberOfRaces = 10;
    // Trouble races are counted by default, so speed includes every run unless a test turns this
    // off.
    settings.UseTroubleRaces = true;
    settings.UseSpeedAdjustPP = false;
  }

  // Races 1..n, short, grade A, in download order.
  std::vector<std::int64_t> races(int n, const std::string& grade = "A") {
    // All races share one date, so their order comes from the race numbers, which rise with
    // download order.
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= n; ++i) ids.push_back(addRace("3/1/2008", i, "Evening", grade));
    return ids;
  }

  // kRaceNotStored as the bound keeps every row.
  DogHistory history(std::int64_t dog, std::int64_t bound = kRaceNotStored) {
    return DogHistory::Load(sql(), dog, bound);
  }

  HandicapSettings settings;
};

TEST_F(HandicapFactorsTest, DogWithoutHistoryScoresDefaults) {
  const auto dog = addDog("Newcomer");
  const DogHistory h = history(dog);
  // With no qualifying time, speed falls back to 40 and every other factor is 0.
  EXPECT_EQ(SpeedFactor(h, LengthClass::Short, 3, settings), 40.0f);
  EXPECT_EQ(BreakFactor(h), 0.0f);
  EXPECT_EQ(CloseFactor(h), 0.0f);
  EXPECT_EQ(ClassFactor(h, settings), 0.0f);
  EXPECT_EQ(TroubleFactor(h), 0.0f);
  // The replay scores close from the break score instead.
  EXPECT_EQ(CloseFactor(h, FactorRules::backtest()), 67.0f);
}

TEST_F(HandicapFactorsTest, OnlyRowsBelowTheBoundCount) {
  const auto ids = races(3);
  const auto dog = addDog("Bounded");
  addRun(dog, {ids[0], 1, 1, 1, 30.0});
  addRun(dog, {ids[1], 1, 8, 8, 31.0});
  addRun(dog, {ids[2], 1, 8, 8, 32.0});
  // Bound ids[1] keeps only the first run, with time 30 and first call 1, so break is 100. Bound
  // ids[2] averages 30 and 31 to 30.5, and bound ids[0] keeps nothing.
  EXPECT_EQ(SpeedFactor(history(dog, ids[1]), LengthClass::Short, 1, settings), 30.0f);
  EXPECT_EQ(BreakFactor(history(dog, ids[1])), 100.0f);
  EXPECT_EQ(SpeedFactor(history(dog, ids[2]), LengthClass::Short, 1, settings), 30.5f);
  EXPECT_TRUE(history(dog, ids[0]).rows.empty());
}

TEST_F(HandicapFactorsTest, TheNewestRacesAreTheLastRunNotTheLastDownloaded) {
  settings.NumberOfRaces = 2;
  const auto dog = addDog("Late Fill");
  const auto mar3 = addRace("3/3/2008", 1, "Evening");
  const auto mar5 = addRace("3/5/2008", 1, "Evening");
  const auto mar4 = addRace("3/4/2008", 1, "Evening");  // filled in after 3/5
  const auto mar1 = addRace("3/1/2008", 1, "Evening");  // and 3/1 after that
  addRun(dog, {mar3, 1, 2, 2, 30.2});
  addRun(dog, {mar5, 1, 5, 5, 30.5});
  addRun(dog, {mar4, 1, 4, 4, 30.4});
  addRun(dog, {mar1, 1, 1, 1, 30.0});

  const auto racesOf = [](const DogHistory& h) {
    std::vector<std::int64_t> ids;
    for (const DogHistory::Row& row : h.rows) ids.push_back(row.RaceID);
    return ids;
  };
  // mar4 and mar1 have the larger RaceIDs but sort by date, and each bound cuts at its own race's
  // date.
  EXPECT_EQ(racesOf(history(dog)), (std::vector<std::int64_t>{mar5, mar4, mar3, mar1}));
  EXPECT_EQ(racesOf(history(dog, mar5)), (std::vector<std::int64_t>{mar4, mar3, mar1}));
  EXPECT_EQ(racesOf(history(dog, mar4)), (std::vector<std::int64_t>{mar3, mar1}));
  EXPECT_EQ(racesOf(history(dog, mar3)), (std::vector<std::int64_t>{mar1}));
  // The whole history put in order from the races' orders read once, as the backtest reads it.
  EXPECT_EQ(racesOf(DogHistory::LoadAll(sql(), dog, ReadRaceOrders(sql()))), racesOf(history(dog)));
  // The same cut from the whole history, as the backtest makes it.
  for (const auto race : {mar1, mar3, mar4, mar5})
    EXPECT_EQ(racesOf(history(dog).below(RaceBound::of(sql(), race))), racesOf(history(dog, race)))
        << race;
  // Speed averages the newest two before 3/5: 3/4 and 3/3.
  EXPECT_FLOAT_EQ(SpeedFactor(history(dog, mar5), LengthClass::Short, 1, settings), 30.3f);
}

TEST_F(HandicapFactorsTest, SpeedWalksTheNewestQualifyingRaces) {
  // Eight races, newest last; the newest three at the long distance.
  const auto ids = races(8);
  const auto dog = addDog("Walker");
  // Walking newest first with limit 5, the three long runs are skipped without using the limit,
  // and the five short runs average 30.4. The long runs average 38.2. Limit 2 takes only 30.8 and
  // 30.6, giving 30.7.
  const double times[] = {30.0, 30.2, 30.4, 30.6, 30.8, 38.0, 38.2, 38.4};
  for (int i = 0; i < 8; ++i) addRun(dog, {ids[i], 1, 2, 2, times[i]});

  settings.NumberOfRaces = 5;
  const DogHistory h = history(dog);
  EXPECT_FLOAT_EQ(SpeedFactor(h, LengthClass::Short, 1, settings), 30.4f);
  EXPECT_FLOAT_EQ(SpeedFactor(h, LengthClass::Long, 1, settings), 38.2f);
  settings.NumberOfRaces = 2;
  EXPECT_FLOAT_EQ(SpeedFactor(h, LengthClass::Short, 1, settings), 30.7f);
  // 0 (or less) is a limit never reached: every qualifying race counts.
  for (int16_t limit : {0, -1}) {
    settings.NumberOfRaces = limit;
    EXPECT_FLOAT_EQ(SpeedFactor(h, LengthClass::Short, 1, settings), 30.4f) << limit;
  }
}

TEST_F(HandicapFactorsTest, SpeedTimeWindowsAreOpen) {
  const auto ids = races(6);
  const auto dog = addDog("Edges");
  // 25, 36 and 45 are outside both windows; rows without a time do not count.
  addRun(dog, {ids[0], 1, 1, 1, 25.0});
  addRun(dog, {ids[1], 1, 1, 1, 36.0});
  addRun(dog, {ids[2], 1, 1, 1, 45.0});
  addRun(dog, {ids[3], 1, 1, 1, std::nullopt});
  // Only 25, 36, 45 and a null time are stored, none inside either window, so both lengths fall
  // back to 40.
  EXPECT_EQ(SpeedFactor(history(dog), LengthClass::Short, 1, settings), 40.0f);
  EXPECT_EQ(SpeedFactor(history(dog), LengthClass::Long, 1, settings), 40.0f);
  addRun(dog, {ids[4], 1, 1, 1, 35.99});
  addRun(dog, {ids[5], 1, 1, 1, 44.5});
  // 35.99 is just inside the short window and 44.5 inside the long one, while 36 stayed out of
  // both, so the edges are excluded.
  EXPECT_FLOAT_EQ(SpeedFactor(history(dog), LengthClass::Short, 1, settings), 35.99f);
  EXPECT_FLOAT_EQ(SpeedFactor(history(dog), LengthClass::Long, 1, settings), 44.5f);
}

TEST_F(HandicapFactorsTest, SpeedAdjustmentByPost) {
  const auto ids = races(1);
  const auto dog = addDog("Railer");
  addRun(dog, {ids[0], 1, 1, 1, 30.50});
  settings.UseSpeedAdjustPP = true;
  settings.SpeedAdjustTable[1] = "0.10";  // short, post 1
  settings.SpeedAdjustTable[8] = "0.00";  // short, post 8
  settings.SpeedAdjustTable[9] = "0.30";  // long, post 1
  settings.SpeedAdjustTable[16] = "-0.2";
  const DogHistory h = history(dog);
  // The adjustment depends on both the past run's post and today's post. With this table, today's
  // post 8 gives 30.40 and post 1 gives back the raw 30.50.
  EXPECT_FLOAT_EQ(SpeedFactor(h, LengthClass::Short, 8, settings), 30.40f);
  EXPECT_FLOAT_EQ(SpeedFactor(h, LengthClass::Short, 1, settings), 30.50f);
  EXPECT_FLOAT_EQ(GetSpeedAdjust(8, LengthClass::Long, settings), -0.2f);
  settings.UseSpeedAdjustPP = false;
  EXPECT_FLOAT_EQ(SpeedFactor(h, LengthClass::Short, 8, settings), 30.50f);

  // An unreadable adjustment fails the speed factor; the caller keeps its cell.
  settings.UseSpeedAdjustPP = true;
  settings.SpeedAdjustTable[1] = "fast";
  EXPECT_THROW(SpeedFactor(h, LengthClass::Short, 8, settings), NumberedError);
  EXPECT_THROW(GetSpeedAdjust(0, LengthClass::Short, settings), NumberedError);
}

TEST_F(HandicapFactorsTest, TroubleCommentsAndTheNullComment) {
  const struct {
    std::optional<std::string> comment;
    bool clean;
  } cases[] = {
      {"Bumped 1st turn", false}, {"BUMPED", false},        {"Collided", false},
      {"Recollected", false},     {"Coll Str", false},      {"Crowded early", false},
      {"Pinched back", false},    {"Blocked", false},       {"Jumped break", false},
      {"Trbl 1st", false},        {"Led throughout", true}, {"", true},
      {std::nullopt, false},  // no comment at all fails every NOT LIKE
  };
  const auto ids = races(int(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto dog = addDog("Tripper " + std::to_string(i));
    addRun(dog, {ids[i], 1, 2, 2, 30.5, cases[i].comment});
    const DogHistory h = history(dog);
    ASSERT_EQ(h.rows.size(), 1u);
    // clean is false for every trouble fragment and for a null comment, and true for plain text
    // and the empty comment.
    EXPECT_EQ(h.rows[0].clean, cases[i].clean) << cases[i].comment.value_or("(null)");
    EXPECT_EQ(TroubleFactor(h), cases[i].clean ? 100.0f : 0.0f);
    // With trouble races left out, speed uses only clean rows, so a troubled dog falls back to 40.
    // With them counted, its 30.5 always scores.
    settings.UseTroubleRaces = false;
    EXPECT_EQ(SpeedFactor(h, LengthClass::Short, 1, settings), cases[i].clean ? 30.5f : 40.0f);
    settings.UseTroubleRaces = true;
    EXPECT_EQ(SpeedFactor(h, LengthClass::Short, 1, settings), 30.5f);
  }
}

TEST_F(HandicapFactorsTest, TroubleIsTheShareOfCleanRaces) {
  const auto ids = races(8);
  const auto dog = addDog("Mostly Clean");
  for (int i = 0; i < 8; ++i) addRun(dog, {ids[i], 1, 2, 2, 30.5, i == 0 ? "Bumped" : "Evenly"});
  EXPECT_EQ(TroubleFactor(history(dog)), 88.0f);  // 87.5 rounds away from zero
  settings.NumberOfRaces = 2;                     // no race limit on trouble
  EXPECT_EQ(TroubleFactor(history(dog)), 88.0f);
}

TEST_F(HandicapFactorsTest, BreakAndCloseFromThePositions) {
  const auto ids = races(4);
  const auto dog = addDog("Closer");
  // First calls 4 and 5 (4.5), finishes 1 and 2 (1.5): three places gained.
  addRun(dog, {ids[0], 1, 4, 1, 30.5});
  addRun(dog, {ids[1], 1, 5, 2, 30.5});
  addRun(dog, {ids[2], 1, std::nullopt, std::nullopt, 30.5});  // absent calls do not count
  // First calls average 4.5: (8 - 4.5) / 7 * 100 = 50.
  EXPECT_EQ(BreakFactor(history(dog)), 50.0f);
  EXPECT_EQ(CloseFactor(history(dog)), 81.0f);  // (3 + 14) / 21 * 100 = 80.95

  const auto steady = addDog("Steady");
  addRun(steady, {ids[3], 1, 8, 8, 30.5});
  // First call 8 gives a break of 0. Going from 8 to 8 gains nothing: (0 + 14) / 21 * 100 = 66.7,
  // rounded to 67.
  EXPECT_EQ(BreakFactor(history(steady)), 0.0f);
  EXPECT_EQ(CloseFactor(history(steady)), 67.0f);
}

TEST_F(HandicapFactorsTest, BreakAverageToHundredthsInTheReplay) {
  const auto ids = races(8);
  const auto dog = addDog("Eighths");
  // First calls 1 and seven times 2: average 1.875, (8 - 1.875) / 7 * 100 = 87.5 -> 88; the
  // replay takes 1.88 first: 87.43 -> 87.
  for (int i = 0; i < 8; ++i) addRun(dog, {ids[i], 1, i == 0 ? 1 : 2, 3, 30.5});
  EXPECT_EQ(BreakFactor(history(dog)), 88.0f);
  EXPECT_EQ(BreakFactor(history(dog), FactorRules::backtest()), 87.0f);
}

TEST_F(HandicapFactorsTest, ClassFromTopThreeFinishes) {
  const auto a = addRace("3/1/2008", 1, "Evening", "A");
  const auto c = addRace("3/1/2008", 2, "Evening", "C");
  const auto m = addRace("3/1/2008", 3, "Evening", "M");
  const auto aa = addRace("3/1/2008", 4, "Evening", "AA");
  const auto b = addRace("3/1/2008", 5, "Evening", "B");
  const auto dog = addDog("Classy");
  addRun(dog, {a, 1, 1, 1, 30.5});
  addRun(dog, {c, 1, 1, 3, 30.5});
  addRun(dog, {m, 1, 1, 2, 30.5});                        // not scored, not counted
  EXPECT_EQ(ClassFactor(history(dog), settings), 80.0f);  // (5 + 3) / 2 / 5 * 100

  addRun(dog, {aa, 1, 1, 1, 30.5});
  EXPECT_EQ(ClassFactor(history(dog), settings), 87.0f);  // (5 + 3 + 5) / 3 / 5 * 100 = 86.7
  EXPECT_EQ(ClassFactor(history(dog), settings, FactorRules::backtest()), 80.0f);

  // A fourth place uses up the limit without scoring.
  addRun(dog, {b, 1, 1, 4, 30.5});
  // Newest first, the fourth place at B uses one slot and AA the other, so only AA's 5 scores:
  // 100. Limit 1 reaches only the unscored fourth place, giving 0. Limit 0 means no limit, back to
  // 87.
  settings.NumberOfRaces = 2;
  EXPECT_EQ(ClassFactor(history(dog), settings), 100.0f);  // only AA is scored
  settings.NumberOfRaces = 1;
  EXPECT_EQ(ClassFactor(history(dog), settings), 0.0f);
  settings.NumberOfRaces = 0;
  EXPECT_EQ(ClassFactor(history(dog), settings), 87.0f);
}

TEST_F(HandicapFactorsTest, RaceNotStoredHasNoGradeToScore) {
  const auto a = addRace("3/1/2008", 1, "Evening", " A ");
  const auto dog = addDog("Orphan");
  addRun(dog, {a, 1, 1, 1, 30.5});
  addRun(dog, {a + 50, 1, 1, 1, 30.5});
  const DogHistory h = history(dog);
  ASSERT_EQ(h.rows.size(), 2u);
  // Without a stored race the row has no date either: it counts as the oldest.
  EXPECT_EQ(h.rows[0].RaceID, a);
  // The stored grade " A " comes back trimmed. The unstored race has grade Scl, which scores
  // nothing, so class rests on A alone: 100.
  EXPECT_EQ(h.rows[0].grade, "A");
  EXPECT_EQ(h.rows[1].grade, "Scl");
  EXPECT_EQ(ClassFactor(h, settings), 100.0f);
}

TEST_F(HandicapFactorsTest, NamedProceduresReadTheDatabase) {
  const auto ids = races(2);
  const auto dog = addDog("Named");
  // Times 30.25 and 30.75 average 30.5. First calls 2 and 3 average 2.5, so break is (8 - 2.5) / 7
  // * 100 = 78.6, rounded to 79. Finishes average 1.5, one place gained, so close is (1 + 14) / 21
  // * 100 = 71.4, rounded to 71. One of the two comments is trouble, so trouble is 50.
  addRun(dog, {ids[0], 2, 2, 1, 30.25, "Bumped"});
  addRun(dog, {ids[1], 2, 3, 2, 30.75});
  EXPECT_FLOAT_EQ(GetAverageTime(sql(), dog, kRaceNotStored, LengthClass::Short, 2, settings),
                  30.5f);
  EXPECT_EQ(GetBreakAverage(sql(), dog, kRaceNotStored), 79.0f);
  EXPECT_EQ(GetCloseAverage(sql(), port_, dog, kRaceNotStored), 71.0f);
  EXPECT_EQ(GetClass(sql(), port_, dog, kRaceNotStored, settings), 100.0f);
  EXPECT_EQ(GetTroubleRating(sql(), port_, dog, kRaceNotStored), 50.0f);
  EXPECT_TRUE(port_.messages.empty());
}

TEST_F(HandicapFactorsTest, FailuresAreToldByCloseClassAndTrouble) {
  const auto dog = addDog("Lost");
  // With the history table gone, every factor query fails.
  sql().executeNative("DROP TABLE DogRaceHistory");
  // Close, class and trouble catch the failure, tell it through the port and return 0. GetClass
  // sends two messages, the last naming the function. Speed and break throw NumberedError instead.
  EXPECT_EQ(GetCloseAverage(sql(), port_, dog, kRaceNotStored), 0.0f);
  ASSERT_EQ(port_.messages.size(), 1u);
  EXPECT_NE(port_.messages[0].text.find("\nFunction GetCloseAverage"), std::string::npos);
  EXPECT_EQ(GetClass(sql(), port_, dog, kRaceNotStored, settings), 0.0f);
  ASSERT_EQ(port_.messages.size(), 3u);
  EXPECT_EQ(port_.messages[2].text, "GetClass Function");
  EXPECT_EQ(GetTroubleRating(sql(), port_, dog, kRaceNotStored), 0.0f);
  EXPECT_EQ(port_.messages.size(), 4u);
  EXPECT_THROW(GetAverageTime(sql(), dog, 1, LengthClass::Short, 1, settings), NumberedError);
  EXPECT_THROW(GetBreakAverage(sql(), dog, 1), NumberedError);

  port_.messages.clear();
  // Speed and break are left empty where they threw, the other three keep 0, and the same four
  // messages are sent again.
  const DogFactors f =
      ComputeDogFactors(sql(), port_, dog, kRaceNotStored, LengthClass::Short, 1, settings);
  EXPECT_FALSE(f.speed);
  EXPECT_FALSE(f.breakAverage);
  EXPECT_EQ(f.closeAverage, 0.0f);
  EXPECT_EQ(f.classRating, 0.0f);
  EXPECT_EQ(f.troubleRating, 0.0f);
  EXPECT_EQ(port_.messages.size(), 4u);
}

TEST(TroubleFilterText, PiecesInOrderJoinedByAnd) {
  const std::string f = TroubleFilter();
  // The filter is a chain of Comments NOT LIKE pieces with * wildcards, each followed by two
  // blanks before AND. These checks pin its start, one adjoining pair and its end.
  EXPECT_EQ(f.rfind("Comments NOT LIKE '*rowded*'  AND Comments NOT LIKE '*bmpd*'  AND ", 0), 0u);
  EXPECT_NE(f.find("AND Comments NOT LIKE 'Coll*'  AND Comments NOT LIKE '*Bump*' "),
            std::string::npos);
  EXPECT_TRUE(f.ends_with("AND Comments NOT LIKE '*rbl*' "));
}

TEST(LengthClassText, ShortOnlyFor545And550) {
  // Only the exact texts 545 and 550 are short, and anything else, including empty or 5500, is
  // long. lengthTextOf takes the number after Distance: and returns other text unchanged.
  EXPECT_EQ(lengthClassOf("550"), LengthClass::Short);
  EXPECT_EQ(lengthClassOf("545"), LengthClass::Short);
  for (const char* other : {"660", "685", "", "5500", "ard"})
    EXPECT_EQ(lengthClassOf(other), LengthClass::Long) << other;
  EXPECT_EQ(lengthTextOf("Grade: C  Distance: 545"), "545");
  EXPECT_EQ(lengthTextOf("55"), "55");
}

}  // namespace
}  // namespace korvane
