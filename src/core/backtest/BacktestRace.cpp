#include "core/backtest/BacktestRace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/base/Numbers.h"

namespace korvane {

double RoundScore(double value) {
  // RoundWhole first snaps to ten significant digits: that can only move a value across the
  // half when it lies within a hair of it. Everywhere else plain rounding is the same.
  const double fraction = value - std::floor(value);
  if (std::fabs(fraction - 0.5) < 1e-6) return RoundWhole(value);
  return std::round(value);
}

std::vector<double> SpeedScores(const std::vector<float>& figures) {
  std::vector<double> scores(figures.size(), 0.0);
  if (figures.empty()) return scores;
  const auto [lo, hi] = std::minmax_element(figures.begin(), figures.end());
  if (*hi == *lo) return scores;
  const double high = *hi;
  const double low = *lo;
  for (std::size_t d = 0; d < figures.size(); ++d)
    scores[d] = RoundWhole((high - figures[d]) / (high - low) * 100);
  return scores;
}

PickList BacktestRace(const RaceFacts& race, const FactorWeights& w) {
  const std::size_t n = race.field.size();
  std::array<double, 8> rating{};
  for (std::size_t d = 0; d < n; ++d) {
    const ReplayDog& dog = race.field[d];
    rating[d] = w.speed * dog.speedScore + w.breakAverage * dog.breakAverage +
                w.closeAverage * dog.closeAverage + w.classRating * dog.classRating +
                w.troubleRating * dog.troubleRating;
  }
  std::array<int, 8> scaled{};
  if (n > 0) {
    const auto [lo, hi] = std::minmax_element(rating.begin(), rating.begin() + n);
    const double low = *lo;
    const double high = *hi;
    if (high != low)
      for (std::size_t d = 0; d < n; ++d)
        scaled[d] = static_cast<int>(RoundScore((rating[d] - low) / (high - low) * 100));
  }

  // Slot by slot the best-rated dog whose post is not yet placed: the dogs by rating, highest
  // first, each taking the next slot unless its post already has one. A tie goes to the lower
  // post, as the card lists them: the charts store a field in finishing order, so the stored
  // order would hand every tie to the dog that beat the other.
  const auto cardPlace = [&race](std::size_t d) {
    const int post = race.field[d].post;
    return post > 0 ? post : INT_MAX;  // a dog without a post comes after the numbered ones
  };
  const auto before = [&](std::size_t a, std::size_t b) {
    return scaled[a] > scaled[b] || (scaled[a] == scaled[b] && cardPlace(a) < cardPlace(b));
  };
  std::array<std::size_t, 8> order{};
  for (std::size_t d = 0; d < n; ++d) {
    std::size_t j = d;
    while (j > 0 && before(d, order[j - 1])) {
      order[j] = order[j - 1];
      --j;
    }
    order[j] = d;
  }
  PickList picks;
  std::uint64_t placed = 0;  // posts 0 to 63; any other post is looked for in the slots
  std::size_t slot = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int post = race.field[order[i]].post;
    if (post >= 0 && post < 64) {
      const std::uint64_t bit = std::uint64_t{1} << post;
      if (placed & bit) continue;
      placed |= bit;
    } else if (std::find(picks.post.begin(), picks.post.begin() + slot, post) !=
               picks.post.begin() + slot) {
      continue;
    }
    picks.post[slot] = post;
    picks.rating[slot] = scaled[order[i]];
    ++slot;
  }
  return picks;
}

}  // namespace korvane
