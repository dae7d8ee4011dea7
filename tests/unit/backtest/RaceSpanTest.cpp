// The span of the database the optimization window shows and starts its race range from.
#include <gtest/gtest.h>

#include "core/backtest/RaceSpan.h"
#include "unit/TrackDbFixture.h"

namespace korvane::testing {
namespace {

class RaceSpanTest : public TrackDbFixture {
 protected:
  void race(std::int64_t id, const char* date) {
    sql().execute(
        "INSERT INTO Races (RaceID, Date, RaceNumber, Length, Grade, TimeofDay) VALUES (?, ?, 1, "
        "550, 'A', 'Evening')",
        {Value(id), Value(std::string(date))});
  }
};

TEST_F(RaceSpanTest, RacesOneTo650) {
  race(1, "1/02/2008");
  race(650, "3/05/2008");
  const RaceSpan span = ReadRaceSpan(sql());
  EXPECT_EQ(span.numberOfRacesText(), "Number of Races = 650");
  EXPECT_EQ(span.datesText(), "Earliest Race Date = 1/02/2008\nLatest Race Date = 3/05/2008");
  EXPECT_EQ(span.defaultFrom(), 1);
  EXPECT_EQ(span.defaultTo(), 650);
}

TEST_F(RaceSpanTest, RacesOneTo1500StartTheRangeAt500) {
  race(1, "1/02/2008");
  race(1500, "5/05/2008");
  const RaceSpan span = ReadRaceSpan(sql());
  EXPECT_EQ(span.numberOfRacesText(), "Number of Races = 1500");
  EXPECT_EQ(span.defaultFrom(), 500);
  EXPECT_EQ(span.defaultTo(), 1500);
}

TEST_F(RaceSpanTest, TheDatesAreTheFirstAndLastRunWhateverTheDownloadOrder) {
  struct Case {
    std::vector<std::pair<std::int64_t, const char*>> races;
    const char* dates;
  };
  const Case cases[] = {
      // An older date filled in last.
      {{{1, "12/03/2008"}, {2, "12/04/2008"}, {3, "11/12/2008"}},
       "Earliest Race Date = 11/12/2008\nLatest Race Date = 12/04/2008"},
      // A later date downloaded first: the days as dates, not as text.
      {{{1, "3/10/2008"}, {2, "3/9/2008"}, {3, "3/2/2008"}},
       "Earliest Race Date = 3/2/2008\nLatest Race Date = 3/10/2008"},
      // A date that is none leaves the ends to the dates that are.
      {{{1, "??"}, {2, "1/5/2009"}, {3, "12/31/2008"}},
       "Earliest Race Date = 12/31/2008\nLatest Race Date = 1/5/2009"},
      // No date reads as one: the ends of the RaceIDs.
      {{{4, "x"}, {9, "y"}}, "Earliest Race Date = x\nLatest Race Date = y"},
  };
  for (const Case& c : cases) {
    sql().execute("DELETE FROM Races");
    for (const auto& [id, date] : c.races) race(id, date);
    const RaceSpan span = ReadRaceSpan(sql());
    EXPECT_EQ(span.datesText(), c.dates);
    // The race range stays the span of RaceIDs.
    EXPECT_EQ(span.first, c.races.front().first);
    EXPECT_EQ(span.last, c.races.back().first);
  }
}

TEST_F(RaceSpanTest, ASingleRaceCountsNoneAndNoRaceCannotBeRead) {
  EXPECT_THROW(ReadRaceSpan(sql()), DbError);
  race(7, "1/02/2008");
  EXPECT_EQ(ReadRaceSpan(sql()).numberOfRacesText(), "Number of Races = 0");
}

}  // namespace
}  // namespace korvane::testing
