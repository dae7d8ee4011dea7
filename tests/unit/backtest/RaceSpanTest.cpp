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

TEST_F(RaceSpanTest, ASingleRaceCountsNoneAndNoRaceCannotBeRead) {
  EXPECT_THROW(ReadRaceSpan(sql()), DbError);
  race(7, "1/02/2008");
  EXPECT_EQ(ReadRaceSpan(sql()).numberOfRacesText(), "Number of Races = 0");
}

}  // namespace
}  // namespace korvane::testing
