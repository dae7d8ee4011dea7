// The replay's ranking of a field: speed scores, the rating rescaled over the field, and the
// slots filled by rating with ties to the lower post.
#include <gtest/gtest.h>

#include <random>

#include "core/backtest/BacktestRace.h"
#include "core/base/Numbers.h"

namespace korvane::testing {
namespace {

// post, speed score, break, close, class, trouble
using Dog = std::array<double, 6>;

RaceFacts field(const std::vector<Dog>& dogs) {
  RaceFacts race;
  for (const Dog& d : dogs)
    race.field.push_back({static_cast<int>(d[0]), d[1], d[2], d[3], d[4], d[5]});
  return race;
}

const FactorWeights kSpeedOnly{1, 0, 0, 0, 0};

TEST(BacktestRace, TiesGoToTheLowerPostWhateverTheStoredOrder) {
  struct Case {
    std::vector<Dog> field;
    std::array<int, 3> posts;
  };
  const Case cases[] = {
      {{{4, 10, 0, 0, 0, 0}, {7, 90, 0, 0, 0, 0}, {2, 90, 0, 0, 0, 0}}, {2, 7, 4}},
      {{{4, 10, 0, 0, 0, 0}, {2, 90, 0, 0, 0, 0}, {7, 90, 0, 0, 0, 0}}, {2, 7, 4}},
      {{{8, 50, 0, 0, 0, 0}, {5, 50, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0}}, {5, 8, 1}},
      // A dog without a post number comes after the numbered ones it ties with.
      {{{0, 90, 0, 0, 0, 0}, {6, 90, 0, 0, 0, 0}, {3, 10, 0, 0, 0, 0}}, {6, 0, 3}},
  };
  for (const Case& c : cases) {
    const PickList picks = BacktestRace(field(c.field), kSpeedOnly);
    EXPECT_EQ((std::array<int, 3>{picks.post[0], picks.post[1], picks.post[2]}), c.posts)
        << c.field[0][0] << c.field[1][0] << c.field[2][0];
    EXPECT_EQ(picks.rating[0], 100);
    EXPECT_EQ(picks.rating[1], 100);
    EXPECT_EQ(picks.rating[2], 0);
  }
}

TEST(BacktestRace, AThreeDogFieldLeavesTheLastFiveSlotsEmpty) {
  const RaceFacts race = field({{1, 0, 50, 0, 0, 0}, {5, 0, 100, 0, 0, 0}, {3, 0, 75, 0, 0, 0}});
  const PickList picks = BacktestRace(race, {0, 1, 0, 0, 0});
  EXPECT_EQ(picks.post, (std::array<int, 8>{5, 3, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(picks.rating, (std::array<int, 8>{100, 50, 0, 0, 0, 0, 0, 0}));
}

TEST(BacktestRace, EqualRatingsAllBecomeZeroAndFollowThePostOrder) {
  const RaceFacts race =
      field({{6, 40, 10, 67, 0, 0}, {1, 40, 10, 67, 0, 0}, {8, 40, 10, 67, 0, 0}});
  const PickList picks = BacktestRace(race, {10, 5, 5, 5, 3});
  EXPECT_EQ(picks.post, (std::array<int, 8>{1, 6, 8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(picks.rating, (std::array<int, 8>{}));
}

TEST(BacktestRace, RatingIsTheWeightedSumRescaledOverTheFieldWithoutTheFourZerosRule) {
  // Five dogs share the lowest rating: the race card would zero the column; the replay keeps it.
  const RaceFacts race = field({{1, 100, 50, 67, 80, 75},
                                {2, 0, 0, 67, 0, 0},
                                {3, 0, 0, 67, 0, 0},
                                {4, 0, 0, 67, 0, 0},
                                {5, 0, 0, 67, 0, 0},
                                {6, 0, 0, 67, 0, 0},
                                {7, 50, 0, 67, 0, 0}});
  // 1000 + 250 + 335 + 400 + 375 = 2360 for post 1, 335 for the five, 835 for post 7.
  const PickList picks = BacktestRace(race, {10, 5, 5, 5, 5});
  EXPECT_EQ(picks.post[0], 1);
  EXPECT_EQ(picks.rating[0], 100);
  EXPECT_EQ(picks.post[1], 7);
  EXPECT_EQ(picks.rating[1], RoundWhole((835.0 - 335) / (2360 - 335) * 100));
  EXPECT_EQ(picks.post[2], 2);
  EXPECT_EQ(picks.rating[2], 0);
}

TEST(BacktestRace, APostAlreadyPlacedIsNotPlacedAgain) {
  const RaceFacts race = field({{3, 100, 0, 0, 0, 0}, {3, 90, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}});
  const PickList picks = BacktestRace(race, kSpeedOnly);
  EXPECT_EQ(picks.post, (std::array<int, 8>{3, 5, 0, 0, 0, 0, 0, 0}));
}

TEST(BacktestRace, AnEmptyFieldHasNoPicks) {
  EXPECT_EQ(BacktestRace(RaceFacts{}, kSpeedOnly).post, (std::array<int, 8>{}));
}

TEST(SpeedScores, TheFastestFigureScoresHundredAndEqualFiguresScoreZero) {
  EXPECT_EQ(SpeedScores({30.0f, 30.5f, 31.0f}), (std::vector<double>{100, 50, 0}));
  EXPECT_EQ(SpeedScores({40.0f, 40.0f}), (std::vector<double>{0, 0}));
  EXPECT_EQ(SpeedScores({}), (std::vector<double>{}));
}

TEST(RoundScore, AgreesWithTheCardsRoundingAcrossTheScale) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> anywhere(0, 100);
  for (int i = 0; i < 200000; ++i) {
    const double v = anywhere(random);
    ASSERT_EQ(RoundScore(v), RoundWhole(v)) << v;
  }
  // Halves reached through binary fractions round up, as on the card.
  for (int whole = 0; whole < 100; ++whole) {
    for (const double near : {-1e-12, 0.0, 1e-12, -3e-9, 3e-9}) {
      const double v = whole + 0.5 + near;
      ASSERT_EQ(RoundScore(v), RoundWhole(v)) << v;
    }
  }
  EXPECT_EQ(RoundScore(12.49999999999973), 13);
}

}  // namespace
}  // namespace korvane::testing
