/*
 * Pins down the formatting helpers behind the statistics cells. It covers FormatFixed's rounding
 * of halves away from zero and its integer-digit padding, FormatUpTo's dropping of zeros and
 * RoundHalfAway on fifteen-digit decimals. It also covers ShortestText15 and cellNumber, which
 * yields no number for empty, "N/A" or odds text.
 */
#include <gtest/gtest.h>

#include "core/stats/StatsFormat.h"

namespace korvane::testing {
namespace {

struct FixedCase {
  double value;
  int decimals;
  int integerDigits;
  const char* expected;
};

TEST(StatsFormatTest, FixedDecimalsRoundHalvesAwayFromZero) {
  // integerDigits pads the whole part: 9.5 with two digits gives "09.50", while 99.999 carries to
  // "100.00", which is wider than the padding.
  const FixedCase cases[] = {
      {4.5679, 3, 1, "4.568"},
      {0.0625, 3, 1, "0.063"},
      {-0.0625, 3, 1, "-0.063"},
      {0.0005, 3, 1, "0.001"},
      {-0.0004, 3, 1, "0.000"},
      {0.0, 3, 1, "0.000"},
      {30.456, 2, 2, "30.46"},
      {9.5, 2, 2, "09.50"},
      {99.999, 2, 2, "100.00"},
      {0.04, 1, 1, "0.0"},
      {12.25, 1, 1, "12.3"},
      {-1.5, 0, 1, "-2"},
      {1234567.125, 2, 1, "1234567.13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.integerDigits), c.expected) << c.value;
  }
}

TEST(StatsFormatTest, UpToDecimalsDropsWhatCarriesNothing) {
  const std::pair<double, const char*> twoDecimals[] = {{3.456, "3.46"}, {3.4, "3.4"}, {3.0, "3"},
                                                        {3.999, "4"},    {0.5, ".5"},  {0.0, "0"}};
  for (const auto& [value, expected] : twoDecimals) EXPECT_EQ(FormatUpTo(value, 2), expected);
  const std::pair<double, const char*> whole[] = {{2.5, "3"}, {2.4, "2"}, {0.0, "0"}, {17, "17"}};
  for (const auto& [value, expected] : whole) EXPECT_EQ(FormatUpTo(value, 0), expected);
}

TEST(StatsFormatTest, RoundingWorksOnTheFifteenDigitDecimal) {
  // 4.56785 is stored just below the half; read as the database prints it, it is a half.
  EXPECT_DOUBLE_EQ(RoundHalfAway(4.56785, 4), 4.5679);
  EXPECT_EQ(FormatFixed(RoundHalfAway(4.56785, 4), 3), "4.568");
  EXPECT_DOUBLE_EQ(RoundHalfAway(32.5, 0), 33);
}

TEST(StatsFormatTest, ShortestTextAndCellNumbers) {
  EXPECT_EQ(ShortestText15(0.143 * 100), "14.3");
  // A share that does not end is cut at fifteen significant digits.
  EXPECT_EQ(ShortestText15(3.0 / 7 * 100), "42.8571428571429");
  EXPECT_EQ(ShortestText15(12.5), "12.5");
  EXPECT_EQ(ShortestText15(0), "0");
  EXPECT_EQ(cellNumber("3.5"), 3.5);
  // Spaces around the number are accepted.
  EXPECT_EQ(cellNumber(" -0.25 "), -0.25);
  EXPECT_FALSE(cellNumber(""));
  EXPECT_FALSE(cellNumber("N/A"));
  EXPECT_FALSE(cellNumber("5-2"));
}

}  // namespace
}  // namespace korvane::testing
