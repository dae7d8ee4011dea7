/*
 * Checks CalendarDate's parsing of month/day/year text, the text and padded pieces it writes, day
 * arithmetic, weekdays, ordering and hashing. Each check uses a table of cases that one loop runs
 * row by row. The arithmetic table serves addDays, daysUntil and subtraction together, so every
 * row tests both directions.
 */
#include "core/base/CalendarDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>

namespace korvane {
namespace {

TEST(CalendarDateTest, ParsesMonthDayYear) {
  const struct {
    const char* text;
    std::optional<CalendarDate> expected;
  } cases[] = {
      {"3/5/2008", CalendarDate{2008, 3, 5}},
      {"03/05/2008", CalendarDate{2008, 3, 5}},
      {"3-05-2008", CalendarDate{2008, 3, 5}},
      {"12/31/1999", CalendarDate{1999, 12, 31}},
      {" 2/29/2008 ", CalendarDate{2008, 2, 29}},
      {"2/29/2000", CalendarDate{2000, 2, 29}},  // divisible by 400: leap
      {"2/29/1900", std::nullopt},               // by 100 only: not leap
      {"2/29/2007", std::nullopt},
      {"4/31/2008", std::nullopt},
      {"13/1/2008", std::nullopt},
      {"0/1/2008", std::nullopt},
      {"1/0/2008", std::nullopt},
      {"3/5/08", std::nullopt},
      {"3/5/20080", std::nullopt},
      {"003/5/2008", std::nullopt},
      {"3/5", std::nullopt},
      {"3/5/2008/1", std::nullopt},
      {"3//2008", std::nullopt},
      {"3/ 5/2008", std::nullopt},
      {"+3/5/2008", std::nullopt},
      {"", std::nullopt},
      {"March 5, 2008", std::nullopt},
  };
  for (const auto& c : cases) {
    // The quotes around the streamed text make trimmed or empty input visible in a failure.
    EXPECT_EQ(CalendarDate::parse(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(CalendarDateTest, WritesTextAndAddressPieces) {
  const CalendarDate d{2008, 3, 5};
  EXPECT_EQ(d.text(), "3/5/2008");
  EXPECT_EQ(d.mm(), "03");
  EXPECT_EQ(d.dd(), "05");
  EXPECT_EQ(d.yyyy(), "2008");
  EXPECT_EQ(d.yy(), "08");
  EXPECT_EQ((CalendarDate{2010, 12, 25}.text()), "12/25/2010");
  // A year ending in 00 still gives two digits.
  EXPECT_EQ((CalendarDate{2000, 11, 30}.yy()), "00");
  // parse reads back what text writes.
  EXPECT_EQ(CalendarDate::parse(d.text()), d);
}

TEST(CalendarDateTest, AddsDaysAcrossMonthYearAndLeapBoundaries) {
  const struct {
    CalendarDate from;
    int days;
    CalendarDate to;
  } cases[] = {
      {{2008, 3, 5}, 0, {2008, 3, 5}},    {{2008, 1, 31}, 1, {2008, 2, 1}},
      {{2008, 2, 28}, 1, {2008, 2, 29}},  {{2008, 2, 29}, 1, {2008, 3, 1}},
      {{2007, 2, 28}, 1, {2007, 3, 1}},   {{1900, 2, 28}, 1, {1900, 3, 1}},
      {{2000, 2, 28}, 1, {2000, 2, 29}},  {{2007, 12, 31}, 1, {2008, 1, 1}},
      {{2008, 1, 1}, -1, {2007, 12, 31}}, {{2008, 3, 1}, -1, {2008, 2, 29}},
      {{2008, 3, 5}, -180, {2007, 9, 7}}, {{2008, 1, 1}, 366, {2009, 1, 1}},
      {{2007, 1, 1}, 365, {2008, 1, 1}},
  };
  for (const auto& c : cases) {
    // Each row checks addDays and its inverses daysUntil and operator-, so negative counts test
    // counting back. The 180-day row crosses six month ends and a leap February.
    EXPECT_EQ(c.from.addDays(c.days), c.to) << c.from.text() << " + " << c.days;
    EXPECT_EQ(c.from.daysUntil(c.to), c.days) << c.from.text() << " .. " << c.to.text();
    EXPECT_EQ(c.to - c.from, c.days);
  }
}

TEST(CalendarDateTest, NamesWeekdaysFromSunday) {
  const struct {
    CalendarDate date;
    int weekday;
    const char* name;
  } cases[] = {
      {{2008, 3, 2}, 0, "Sunday"},    {{2008, 3, 3}, 1, "Monday"},   {{2008, 3, 4}, 2, "Tuesday"},
      {{2008, 3, 5}, 3, "Wednesday"}, {{2008, 3, 6}, 4, "Thursday"}, {{2008, 3, 7}, 5, "Friday"},
      {{2008, 3, 8}, 6, "Saturday"},  {{2000, 1, 1}, 6, "Saturday"},
  };
  for (const auto& c : cases) {
    // weekday counts from 0 for Sunday to 6 for Saturday.
    EXPECT_EQ(c.date.weekday(), c.weekday) << c.date.text();
    EXPECT_EQ(c.date.weekdayName(), c.name) << c.date.text();
  }
}

TEST(CalendarDateTest, OrdersComparesAndHashes) {
  const CalendarDate a{2007, 12, 31}, b{2008, 1, 1}, c{2008, 2, 1};
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_GT(c, a);
  EXPECT_EQ(b, (CalendarDate{2008, 1, 1}));
  // b.addDays(0) equals b, so the set holds two: equal values must hash alike.
  const std::unordered_set<CalendarDate> set = {a, b, b.addDays(0)};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE((CalendarDate{2008, 2, 29}.isValid()));
  EXPECT_FALSE((CalendarDate{2008, 2, 30}.isValid()));
}

TEST(CalendarDateTest, TodayIsAValidDate) {
  const CalendarDate today = CalendarDate::systemToday();
  // systemToday reads the clock, so only validity and a lower bound on the year are checked.
  EXPECT_TRUE(today.isValid());
  EXPECT_GE(today.year, 2024);
}

}  // namespace
}  // namespace korvane
