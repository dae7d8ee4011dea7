/*
 * Tests the dog history grid: a heading row, then one row per past race strictly below the bound
 * race, newest by race date rather than by RaceID. It also covers runs whose race is not stored,
 * bounds that are not numbers, the count caption and the case-sensitive trouble check. addFullRun
 * stores every position column with fixed values (post 4, first turn 2, stretch 3, final turn 5,
 * finish 1), so a whole row can be compared at once.
 */
#include <gtest/gtest.h>

#include "core/handicap/DogHistoryTable.h"
#include "unit/handicap/HandicapFixture.h"

namespace korvane {
namespace {

class DogHistoryTableTest : public testing::HandicapFixture {
 protected:
  // Odds and weight go in as text and are expected back unchanged, for example 71.5 stays 71.5.
  void addFullRun(std::int64_t race, std::int64_t dog, const char* comment, double time,
                  const char* odds, const char* weight) {
    sql().execute(
        "INSERT INTO DogRaceHistory (RaceID, DogID, PostPosition, FirstTurnPosition, "
        "StretchPosition, FinalTurnPosition, FinishPosition, FinishTime, Comments, OddsOff, "
        "Weight) VALUES (?, ?, 4, 2, 3, 5, 1, ?, ?, ?, ?)",
        {Value(race), Value(dog), Value(time), Value(std::string(comment)),
         Value(std::string(odds)), Value(std::string(weight))});
  }
};

TEST_F(DogHistoryTableTest, RowsBelowTheBoundNewestFirstWithGradeAndDate) {
  const auto dog = addDog("Fast Eddie");
  const auto older = addRace("2/27/2008", 3, "Evening", "C");
  const auto newer = addRace("3/01/2008", 5, "Evening", "B ");
  const auto onScreen = addRace("3/05/2008", 1, "Evening", "A");
  addFullRun(older, dog, "Bumped 1st turn", 30.9, "5.20", "71");
  addFullRun(newer, dog, "Evenly", 30.5, "1.10", "71.5");
  addFullRun(onScreen, dog, "Won easily", 30.0, "0.50", "71");

  // Ids are passed as text, as the grid receives them. The bound is exclusive, so the on-screen
  // race itself is left out.
  const DogHistoryTable table =
      DogHistoryTable::Load(*db_, port_, std::to_string(dog), std::to_string(onScreen));

  // raceCount leaves out the heading row, so rows holds raceCount + 1 entries.
  ASSERT_EQ(table.raceCount(), 2u);
  EXPECT_EQ(table.rows[0], DogHistoryTable::headings());
  // The grade comes back trimmed ("B " becomes "B"), the finish time with two decimals (30.5
  // becomes 30.50), the five positions in the order they were inserted, and the RaceID in the last
  // column.
  const DogHistoryTable::Row expectedNewest = {"B",    "3/01/2008", "4",    "2",
                                               "3",    "5",         "1",    "30.50",
                                               "1.10", "Evenly",    "71.5", std::to_string(newer)};
  EXPECT_EQ(table.rows[1], expectedNewest);
  EXPECT_EQ(table.rows[2][DogHistoryTable::RaceID], std::to_string(older));
  EXPECT_EQ(table.rows[2][DogHistoryTable::FinishTime], "30.90");
  EXPECT_EQ(table.rows[2][DogHistoryTable::Comments], "Bumped 1st turn");
}

TEST_F(DogHistoryTableTest, AnOlderDateDownloadedLastTakesItsPlaceByDate) {
  const auto dog = addDog("Gap Filler");
  const auto second = addRace("3/02/2008", 4, "Evening", "B");
  const auto fourth = addRace("3/10/2008", 2, "Afternoon", "A");
  const auto onScreen = addRace("3/12/2008", 1, "Evening", "A");
  // A person fills the missing days afterwards: larger RaceIDs, earlier races.
  const auto first = addRace("2/28/2008", 9, "Evening", "C");
  const auto third = addRace("3/9/2008", 11, "Evening", "C");
  for (const auto race : {second, fourth, onScreen, first, third})
    addFullRun(race, dog, "Evenly", 30.5, "2.00", "70");

  const auto datesOf = [](const DogHistoryTable& table) {
    std::vector<std::string> dates;
    for (std::size_t r = 1; r < table.rows.size(); ++r)
      dates.push_back(table.rows[r][DogHistoryTable::Date]);
    return dates;
  };
  // first and third have the largest RaceIDs yet take their places by date. A day written without
  // a leading zero still sorts between its neighbours, so dates are compared as dates, not as
  // text. The bound third keeps only earlier dates, dropping fourth despite its smaller RaceID. A
  // bound with no stored race keeps all five rows.
  EXPECT_EQ(
      datesOf(DogHistoryTable::Load(*db_, port_, std::to_string(dog), std::to_string(onScreen))),
      (std::vector<std::string>{"3/10/2008", "3/9/2008", "3/02/2008", "2/28/2008"}));
  EXPECT_EQ(datesOf(DogHistoryTable::Load(*db_, port_, std::to_string(dog), std::to_string(third))),
            (std::vector<std::string>{"3/02/2008", "2/28/2008"}));
  EXPECT_EQ(
      datesOf(DogHistoryTable::Load(*db_, port_, std::to_string(dog), "999999")),
      (std::vector<std::string>{"3/12/2008", "3/10/2008", "3/9/2008", "3/02/2008", "2/28/2008"}));
}

TEST_F(DogHistoryTableTest, HeadingsAreTheGridsOwn) {
  const DogHistoryTable::Row expected = {"Grade", "Date",     "PP",     "Off",
                                         "1/8",   "Str",      "Fin",    "Finish Time",
                                         "Odds",  "Comments", "Weight", "RaceID"};
  EXPECT_EQ(DogHistoryTable::headings(), expected);
}

TEST_F(DogHistoryTableTest, RaceNotStoredShowsScheduledGradeAndUnknownDate) {
  const auto dog = addDog("Loner");
  const auto stored = addRace("2/27/2008", 3, "Evening", "C");
  // The run's race is 50 past the stored one, so no race row joins it.
  addRun(dog, {.race = stored + 50, .post = 2, .firstTurn = 1, .finish = 2, .time = std::nullopt});

  const DogHistoryTable table = DogHistoryTable::Load(*db_, port_, std::to_string(dog), "999999");

  ASSERT_EQ(table.raceCount(), 1u);
  // An unstored race shows the grade Scl and the date ?, and a null time shows an empty cell.
  EXPECT_EQ(table.rows[1][DogHistoryTable::Grade], "Scl");
  EXPECT_EQ(table.rows[1][DogHistoryTable::Date], "?");
  EXPECT_EQ(table.rows[1][DogHistoryTable::FinishTime], "");
}

TEST_F(DogHistoryTableTest, BoundsThatAreNoNumbersGiveTheHeadingsAlone) {
  const auto dog = addDog("Loner");
  addRun(dog, {.race = 5, .post = 2, .firstTurn = 1, .finish = 2, .time = 31.0});
  // An empty bound, an empty dog and text such as 1 OR 1=1 each give the heading row alone,
  // instead of matching any rows.
  for (const auto& [dogID, bound] : std::vector<std::pair<std::string, std::string>>{
           {std::to_string(dog), ""}, {"", "999999"}, {"1 OR 1=1", "999999"}}) {
    const DogHistoryTable table = DogHistoryTable::Load(*db_, port_, dogID, bound);
    EXPECT_EQ(table.rows.size(), 1u) << dogID << " / " << bound;
  }
}

TEST(DogHistoryCountText, NameAndCountWithTwoBlanksBeforeRaces) {
  // The caption starts with a blank and puts two blanks before Races. A zero count reads the same
  // way.
  EXPECT_EQ(DogHistoryCountText("Fast Eddie", 12), " Fast Eddie has 12  Races in the Database");
  EXPECT_EQ(DogHistoryCountText("Loner", 0), " Loner has 0  Races in the Database");
}

TEST(IsTroubleComment, MarksTheTroubleWordsInTheirOwnCase) {
  // Matching is by fragment and case-sensitive. Bumped, bmpd, Crwdd, Blckd and Trbl count as
  // trouble. All-caps BUMPED and CROWDED, and Bmpd with a capital, do not. Lckd up is not trouble,
  // though Blckd is.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"Bumped 1st turn", true},
      {"BUMPED", false},
      {"Crowded early", true},
      {"CROWDED", false},
      {"bmpd brk", true},
      {"Crwdd 1st", true},
      {"Impeded", true},
      {"Pinched back", true},
      {"Blocked", true},
      {"Blckd", true},
      {"Lckd up", false},
      {"Collided", true},
      {"Bmpd brk", false},
      {"Ran into coll", true},
      {"Trbl 1st", true},
      {"Evenly", false},
      {"", false},
      {"Went wide", false},
  };
  for (const auto& [comment, trouble] : cases)
    EXPECT_EQ(IsTroubleComment(comment), trouble) << comment;
}

}  // namespace
}  // namespace korvane
