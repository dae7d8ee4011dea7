/*
 * Estimates, from final odds, the crowd's chance that each bet ticket pays. CrowdWinChances turns
 * odds into normalised win chances, and OrderChance gives the Harville chance of one finishing
 * order. sumOverLegs adds that chance over every order of distinct posts drawn one per leg.
 * CrowdTicketChance maps each kind, and each custom pattern, to such legs, first checking through
 * PicksUsed that every pick the ticket names has odds.
 */
#include "core/backtest/CrowdChances.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

namespace korvane {

namespace {

using Chances = std::vector<std::pair<int, double>>;

double chanceOf(const Chances& chances, int post) {
  for (const auto& [p, chance] : chances)
    if (p == post) return chance;
  // A post without odds counts as 0, which makes OrderChance return 0 for any order that holds it.
  return 0;
}

bool hasChance(const Chances& chances, int post) {
  return std::any_of(chances.begin(), chances.end(),
                     [post](const auto& entry) { return entry.first == post; });
}

// Every order of distinct posts, one from each leg, summed by Harville.
double sumOverLegs(const Chances& chances, const std::vector<std::vector<int>>& legs) {
  std::array<int, 4> order{};
  double total = 0;
  // The recursion fills one place per call and adds the order's chance once every leg has a post.
  std::function<void(std::size_t)> fill = [&](std::size_t place) {
    if (place == legs.size()) {
      total += OrderChance(chances, order.data(), legs.size());
      return;
    }
    for (int post : legs[place]) {
      // A post already used earlier in this order is skipped, so legs {p0,p1}/{p0,p1} yield only
      // the two distinct orders.
      if (std::find(order.begin(), order.begin() + static_cast<long>(place), post) !=
          order.begin() + static_cast<long>(place))
        continue;
      order[place] = post;
      fill(place + 1);
    }
  };
  fill(0);
  return total;
}

std::vector<int> allPosts(const Chances& chances) {
  std::vector<int> posts;
  // Includes every dog with odds, the top pick too; sumOverLegs drops a post wherever it already
  // stands.
  for (const auto& entry : chances) posts.push_back(entry.first);
  return posts;
}

}  // namespace

std::size_t PicksUsed(BacktestKind kind, const CustomBet& custom) {
  switch (kind) {
    case BacktestKind::Quin:
    case BacktestKind::Perf:
      return 2;
    case BacktestKind::Tri:
    case BacktestKind::TriKey:
    case BacktestKind::TriBox:
      return 3;
    case BacktestKind::Super:
      return 4;
    case BacktestKind::Custom: {
      std::size_t used = 0;
      if (custom.pattern)
        for (std::string_view leg : custom.pattern->legs)
          if (leg != "ALL")
            for (char pick : leg) used = std::max(used, static_cast<std::size_t>(pick - '0'));
      return used;
    }
    default:
      // Win, place and show name only the top pick.
      return 1;
  }
}

Chances CrowdWinChances(const RaceFacts& race) {
  Chances chances;
  double total = 0;
  for (const auto& [post, odds] : race.oddsByPost) {
    // Leaves out post 0, odds that are missing or not a number, and odds at or below -1, where
    // 1/(odds + 1) would divide by zero or turn negative.
    if (post == 0 || odds.state != RunnerOdds::State::Number || odds.value <= -1) continue;
    // Odds of 3 give a share of 1/4; the shares are then divided by their total so they sum to 1.
    const double share = 1 / (odds.value + 1);
    chances.emplace_back(post, share);
    total += share;
  }
  for (auto& entry : chances) entry.second /= total;
  return chances;
}

double OrderChance(const Chances& chances, const int* posts, std::size_t count) {
  double chance = 1;
  double left = 1;
  for (std::size_t i = 0; i < count; ++i) {
    // A repeated post makes the order impossible.
    if (std::find(posts, posts + i, posts[i]) != posts + i) return 0;
    const double p = chanceOf(chances, posts[i]);
    if (p <= 0 || left <= 0) return 0;
    // Each place goes to a dog in proportion to the chance still left. With chances 0.5, 0.3 and
    // 0.2, the order 1-2 has 0.5 × 0.3/0.5 = 0.3.
    chance *= p / left;
    left -= p;
  }
  return chance;
}

std::optional<double> CrowdTicketChance(BacktestKind kind, const RaceFacts& race,
                                        const PickList& picks, const CustomBet& custom) {
  const Chances chances = CrowdWinChances(race);
  const auto& p = picks.post;
  // The picks the ticket names: each must be a dog with odds.
  const std::size_t used = PicksUsed(kind, custom);
  for (std::size_t i = 0; i < used; ++i)
    if (p[i] != 0 && !hasChance(chances, p[i])) return std::nullopt;

  // Turns lists of slots into legs of the picks' posts: {{0},{1}} is the top pick first and the
  // second pick second.
  const auto legs = [&](std::initializer_list<std::initializer_list<std::size_t>> slots) {
    std::vector<std::vector<int>> out;
    for (const auto& slot : slots) {
      std::vector<int> leg;
      for (std::size_t s : slot) leg.push_back(p[s]);
      out.push_back(std::move(leg));
    }
    return out;
  };
  // A top pick placed within the first `places` positions: the others fill the places before it.
  const auto within = [&](std::size_t places) {
    const std::vector<int> others = allPosts(chances);
    double total = 0;
    for (std::size_t at = 0; at < places; ++at) {
      // Using `at` legs of any dog followed by the top pick gives its chance of finishing exactly
      // at position at + 1. Place sums positions 1 and 2; show sums 1 to 3.
      std::vector<std::vector<int>> order(at, others);
      order.push_back({p[0]});
      total += sumOverLegs(chances, order);
    }
    return total;
  };

  switch (kind) {
    case BacktestKind::Win:
      return chanceOf(chances, p[0]);
    case BacktestKind::Place:
      return within(2);
    case BacktestKind::Show:
      return within(3);
    case BacktestKind::Quin:
      return sumOverLegs(chances, legs({{0, 1}, {0, 1}}));
    case BacktestKind::Perf:
      return sumOverLegs(chances, legs({{0}, {1}}));
    case BacktestKind::Tri:
      return sumOverLegs(chances, legs({{0}, {1}, {2}}));
    case BacktestKind::TriKey:
      return sumOverLegs(chances, legs({{0}, {1, 2}, {1, 2}}));
    case BacktestKind::TriBox:
      return sumOverLegs(chances, legs({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}));
    case BacktestKind::Super:
      return sumOverLegs(chances, legs({{0}, {1}, {2}, {3}}));
    case BacktestKind::Custom: {
      if (!custom.pattern) return 0.0;
      std::vector<std::vector<int>> order;
      for (std::string_view leg : custom.pattern->legs) {
        // Legs after the pattern's last one are empty and end the order.
        if (leg.empty()) break;
        if (leg == "ALL") {
          order.push_back(allPosts(chances));
          continue;
        }
        std::vector<int> posts;
        // Pick characters are 1-based, so '1' maps to p[0].
        for (char pick : leg) posts.push_back(p[static_cast<std::size_t>(pick - '1')]);
        order.push_back(std::move(posts));
      }
      return sumOverLegs(chances, order);
    }
  }
  return std::nullopt;
}

}  // namespace korvane
