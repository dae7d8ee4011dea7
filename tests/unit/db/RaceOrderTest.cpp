// Races in the order they were run, whatever the order of their download: the generated
// column's key and the cut-off of "the races before this one".
#include "core/db/RaceOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/TrackDbFixture.h"

namespace korvane::testing {
namespace {

class RaceOrderTest : public TrackDbFixture {
 protected:
  std::vector<std::int64_t> raceIDsInRaceOrder() {
    const QueryResult rows = sql().query("SELECT RaceID FROM Races ORDER BY RaceOrder, RaceID");
    std::vector<std::int64_t> ids;
    for (std::size_t r = 0; r < rows.rowCount(); ++r)
      ids.push_back(*wholeNumberOf(rows.value(r, 0)));
    return ids;
  }
  Value orderOf(std::int64_t raceID) {
    return sql().query("SELECT RaceOrder FROM Races WHERE RaceID = ?", {Value(raceID)}).value(0, 0);
  }
};

TEST_F(RaceOrderTest, DateAsADateThenTheCardThenTheRaceNumber) {
  struct Race {
    const char* date;
    int number;
    const char* card;
  };
  // Downloaded in this order; the comment gives each one's place when run.
  const Race downloaded[] = {
      {"3/10/2008", 1, "Evening"},    // 9: after 3/9 although "3/1" sorts before "3/9" as text
      {"3/9/2008", 2, "Evening"},     // 7
      {"3/05/2008", 10, "Evening"},   // 4: the leading zero of a chart's day reads the same
      {"3/5/2008", 2, "Evening"},     // 3
      {"3/5/2008", 12, "Afternoon"},  // 2: the afternoon card runs before the evening's
      {"3/5/2008", 1, "Schooling"},   // 5: and schooling after both, as a day's cards come
      {"12/31/2007", 15, "Evening"},  // 1: the year counts first
      {"3/9/2008", 10, "evening"},    // 8: the card compared without regard to case
      {"3/9/2008", 1, "Evening"},     // 6
  };
  std::vector<std::int64_t> ids;
  for (const Race& r : downloaded) ids.push_back(addRace(r.date, r.number, r.card));
  EXPECT_EQ(raceIDsInRaceOrder(), (std::vector<std::int64_t>{ids[6], ids[4], ids[3], ids[2], ids[5],
                                                             ids[8], ids[1], ids[7], ids[0]}));
  // yyyymmdd, the card, three digits of race number.
  EXPECT_EQ(orderOf(ids[2]), Value(std::int64_t{200803052010}));
}

TEST_F(RaceOrderTest, ADateThatIsNoMonthDayYearHasNoOrder) {
  for (const char* date : {"", "bad", "3/5", "13/1/2008", "3/32/2008", "3/5/08", "/5/2008"}) {
    const std::int64_t id = addRace(date, 1, "Evening");
    EXPECT_TRUE(isNull(orderOf(id))) << date;
  }
}

TEST_F(RaceOrderTest, TheBoundOfAStoredRaceIsItsPlaceAndOfAnyOtherRaceIDTheRaceIDsBelow) {
  const std::int64_t later = addRace("3/6/2008", 1, "Evening");
  const std::int64_t filled = addRace("3/4/2008", 1, "Evening");  // an older date, downloaded last
  const RaceBound afterFill = RaceBound::of(sql(), later);
  ASSERT_TRUE(afterFill.order);
  EXPECT_TRUE(afterFill.admits({*RaceBound::of(sql(), filled).order, filled}));
  EXPECT_FALSE(RaceBound::of(sql(), filled).admits({*afterFill.order, later}));
  EXPECT_FALSE(afterFill.admits({*afterFill.order, later}));  // not the race itself

  const RaceBound notStored = RaceBound::of(sql(), 999999);
  EXPECT_FALSE(notStored.order);
  EXPECT_TRUE(notStored.admits({*afterFill.order, later}));
  EXPECT_FALSE(notStored.admits({0, 999999}));
  EXPECT_TRUE(RaceBound::all().admits({*afterFill.order, 999999}));

  // The same cut made by the database.
  const auto count = [this](const RaceBound& bound) {
    std::vector<Value> params = bound.params();
    return sql()
        .query("SELECT count(*) FROM Races WHERE " + RaceBound::condition("RaceOrder", "RaceID"),
               params)
        .scalar();
  };
  EXPECT_EQ(count(RaceBound::of(sql(), later)), "1");
  EXPECT_EQ(count(RaceBound::of(sql(), filled)), "0");
  EXPECT_EQ(count(RaceBound::of(sql(), 999999)), "2");
  EXPECT_EQ(count(RaceBound{filled, std::nullopt}), "1");  // by RaceID: the later date
}

}  // namespace
}  // namespace korvane::testing
