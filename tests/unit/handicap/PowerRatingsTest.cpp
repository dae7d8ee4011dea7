/*
 * Tests the power-rating steps on hand-built race cards. NormalizeColumn rescales one column to
 * 0..100, and ComputePowerRatings writes the weighted sum of the five factor columns into PR.
 * weightsFor picks the weights of a length class, and SortByPowerRating orders the rows. Row 0 of
 * every card is the heading row and is left out of values and results.
 */
#include <gtest/gtest.h>

#include "core/base/Numbers.h"
#include "core/handicap/PowerRatings.h"

namespace korvane {
namespace {

// A card whose rows hold the given texts in one column.
RaceCard cardWith(RaceCard::Column column, const std::vector<std::string>& values) {
  // The empty first row stands for the heading; values start at row 1 with posts 1, 2, 3 and so
  // on.
  RaceCard card;
  card.rows.emplace_back();
  for (std::size_t i = 0; i < values.size(); ++i) {
    RaceCard::Row row;
    row[RaceCard::Post] = std::to_string(i + 1);
    row[column] = values[i];
    card.rows.push_back(row);
  }
  return card;
}

std::vector<std::string> column(const RaceCard& card, RaceCard::Column c) {
  std::vector<std::string> out;
  for (std::size_t r = 1; r < card.rows.size(); ++r) out.push_back(card.rows[r][c]);
  return out;
}

TEST(NormalizeColumn, BestBecomes100AndWorst0) {
  RaceCard lower = cardWith(RaceCard::Speed, {"30", "30.5", "31"});
  // With false, lower is better: 30 becomes 100, 31 becomes 0, and 30.5, halfway between, becomes
  // 50.
  NormalizeColumn(lower, RaceCard::Speed, false);
  EXPECT_EQ(column(lower, RaceCard::Speed), (std::vector<std::string>{"100", "50", "0"}));

  // 0.04 / 0.32 * 100 is 12.5, though not in binary fractions.
  RaceCard half = cardWith(RaceCard::Speed, {"31.21", "31.17", "30.89"});
  NormalizeColumn(half, RaceCard::Speed, false);
  EXPECT_EQ(column(half, RaceCard::Speed), (std::vector<std::string>{"0", "13", "100"}));

  RaceCard higher = cardWith(RaceCard::PR, {"2360", "1000", "1500.5"});
  // With true, higher is better: 1500.5 gives 500.5 / 1360 * 100, about 36.8, shown as 37.
  NormalizeColumn(higher, RaceCard::PR, true);
  EXPECT_EQ(column(higher, RaceCard::PR), (std::vector<std::string>{"100", "0", "37"}));
}

TEST(NormalizeColumn, MoreThanThreeZerosZeroTheColumn) {
  // Four dogs without history share the slowest figure.
  RaceCard four = cardWith(RaceCard::Speed, {"30", "30.2", "30.4", "30.6", "40", "40", "40", "40"});
  // With four shared 40s, the whole column becomes 0, fast dogs included.
  NormalizeColumn(four, RaceCard::Speed, false);
  EXPECT_EQ(column(four, RaceCard::Speed), std::vector<std::string>(8, "0"));

  RaceCard three = cardWith(RaceCard::Speed, {"30", "30.2", "30.4", "40", "40", "40"});
  // Three 40s are rescaled normally: 30.2 gives (40 - 30.2) / 10 * 100 = 98.
  NormalizeColumn(three, RaceCard::Speed, false);
  EXPECT_EQ(column(three, RaceCard::Speed),
            (std::vector<std::string>{"100", "98", "96", "0", "0", "0"}));
}

TEST(NormalizeColumn, LeavesTheColumnWhenItCannot) {
  // An all-equal column, a blank or non-numeric value and a single dog all leave the texts as they
  // were.
  for (const std::vector<std::string>& values :
       {std::vector<std::string>{"40", "40", "40"}, std::vector<std::string>{"30", "", "31"},
        std::vector<std::string>{"30", "fast", "31"}, std::vector<std::string>{"30"}}) {
    RaceCard card = cardWith(RaceCard::Speed, values);
    NormalizeColumn(card, RaceCard::Speed, false);
    EXPECT_EQ(column(card, RaceCard::Speed), values);
  }
  RaceCard empty;
  empty.rows.emplace_back();
  NormalizeColumn(empty, RaceCard::Speed, false);
  EXPECT_EQ(empty.rows.size(), 1u);
}

TEST(PowerRatings, WeightedSumOfTheFactors) {
  RaceCard card = cardWith(RaceCard::Speed, {"100", "0", "50"});
  const std::vector<std::array<const char*, 4>> others = {
      {"50", "67", "80", "75"}, {"0", "0", "0", "0"}, {"x", "1", "1", "1"}};
  for (std::size_t r = 1; r <= 3; ++r) {
    card.rows[r][RaceCard::Break] = others[r - 1][0];
    card.rows[r][RaceCard::Close] = others[r - 1][1];
    card.rows[r][RaceCard::Class] = others[r - 1][2];
    card.rows[r][RaceCard::Trouble] = others[r - 1][3];
  }
  // Weights apply in the order speed, break, close, class, trouble. Row 1 is 10 * 100 + 5 * (50 +
  // 67 + 80 + 75) = 2360. An all-zero row gives "0", and the unreadable "x" leaves PR empty.
  ComputePowerRatings(card, {10, 5, 5, 5, 5});
  EXPECT_EQ(column(card, RaceCard::PR), (std::vector<std::string>{"2360", "0", ""}));
  ComputePowerRatings(card, {2.5, 0, 0, 0, 0.1});
  // Fractional weights keep the decimal: 2.5 * 100 + 0.1 * 75 = 257.5.
  EXPECT_EQ(card.rows[1][RaceCard::PR], "257.5");
}

TEST(PowerRatings, WeightsOfTheLengthClass) {
  HandicapSettings s;
  s.SpeedWeight5 = 1;
  s.TroubleWeight5 = 2;
  s.SpeedWeight6 = 3;
  s.TroubleWeight6 = 4;
  EXPECT_EQ(weightsFor(s, LengthClass::Short).speed, 1);
  EXPECT_EQ(weightsFor(s, LengthClass::Short).troubleRating, 2);
  EXPECT_EQ(weightsFor(s, LengthClass::Long).speed, 3);
  EXPECT_EQ(weightsFor(s, LengthClass::Long).troubleRating, 4);
}

TEST(PowerRatings, SortKeepsEqualRatingsInOrderAndPutsUnreadableLast) {
  RaceCard card = cardWith(RaceCard::PR, {"50", "", "100", "50", "0", "100"});
  SortByPowerRating(card);
  // Highest first, equal ratings keep their row order, and the empty rating goes last: posts 3 and
  // 6 at 100, then 1 and 4 at 50, then 5 and 2.
  EXPECT_EQ(column(card, RaceCard::Post), (std::vector<std::string>{"3", "6", "1", "4", "5", "2"}));
  EXPECT_EQ(card.rows[0][RaceCard::PR], "");  // the heading row stays on top
}

}  // namespace
}  // namespace korvane
