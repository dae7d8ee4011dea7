#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/backtest/BacktestKinds.h"

namespace korvane {

// The ranking of one replayed race: eight slots in rank order, each a post and a rating
// (0 to 100). Slots no dog fills hold post 0 and rating 0.
struct PickList {
  std::array<int, 8> post{};
  std::array<int, 8> rating{};
};

// The posts of the race's finishers in finishing order (F1 to F8); 0 where no row is.
using FinishOrder = std::array<int, 8>;

// The final odds of a runner as the history stores them: missing ("----" or empty), a number,
// or a text that is no number.
struct RunnerOdds {
  enum class State { Missing, Number, NotANumber };
  State state = State::Missing;
  double value = 0;
};

// A race's prices as stored for a $2 wager; 0 where the race has no Payouts row or the price
// is empty.
struct RacePrices {
  double Win1 = 0, Place1 = 0, Show1 = 0, Quin = 0, Perf = 0, Tri = 0, Super = 0;
  double Place2 = 0, Show2 = 0, Show3 = 0;  // on the second and the third dog
};

// One dog of a replayed field: its post and its five factors from the history before the race.
// The speed score is already rescaled over the field (0 to 100); the rest are as computed.
struct ReplayDog {
  int post = 0;
  double speedScore = 0;
  double breakAverage = 0;
  double closeAverage = 0;
  double classRating = 0;
  double troubleRating = 0;
  int finish = 0;  // its finishing position in the race; 0 where none is stored
};

// Everything about one past race that the weights do not change: a sweep reads it once and
// ranks and scores it under every combination of weights.
struct RaceFacts {
  std::int64_t raceID = 0;
  std::int64_t raceOrder = 0;    // its place in race order (date, card, number); 0 where none
  std::vector<ReplayDog> field;  // the first eight dogs, in the race's stored order
  std::string grade;             // trimmed; "Scl" when the race is not stored
  FinishOrder finish{};
  // The odds of the first stored runner of each post, looked up by the top pick's post.
  std::vector<std::pair<int, RunnerOdds>> oddsByPost;
  RacePrices prices;
  // GetPayOut of each payoff index for these prices, in cents, worked out once.
  std::array<std::int64_t, kPayoffIndexes> payoffCents{};

  RunnerOdds oddsOfPost(int post) const {
    for (const auto& [p, odds] : oddsByPost)
      if (p == post) return odds;
    return {};
  }
};

// The raw speed figures of a field (lower is faster) as scores: the fastest 100, the slowest
// 0, "##0"; all 0 when every figure is the same.
std::vector<double> SpeedScores(const std::vector<float>& figures);

}  // namespace korvane
