#include "RaceSimulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "TripComments.h"

namespace korvane::tracksim {

namespace {

// Cost of trouble, and where it starts to show, by point of the race.
struct TroubleCost {
  double lo, hi;
};

constexpr TroubleCost kCosts[] = {
    {0.12, 0.50}, {0.12, 0.65}, {0.08, 0.35}, {0.08, 0.40}, {0.05, 0.25}};

// Share of a trouble's cost visible at each call (three calls, then the finish).
double visibleShare(int point, int call) {
  static const double kShare[5][4] = {{1, 1, 1, 1},    // break
                                      {0.4, 1, 1, 1},  // first turn
                                      {0, 1, 1, 1},    // backstretch
                                      {0, 0, 1, 1},    // far turn
                                      {0, 0, 0, 1}};   // stretch
  return kShare[point][call];
}

std::vector<int> rankBy(const std::vector<double>& v) {
  std::vector<int> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return v[a] < v[b]; });
  std::vector<int> rank(v.size());
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<int>(i) + 1;
  return rank;
}

}  // namespace

double RaceSimulator::ageCost(Date whelped, Date date) {
  const double age = whelped.daysUntil(date) / 365.25;
  if (age < 2.4) return 0.22 * (2.4 - age) / 0.9;
  if (age > 3.8) return 0.10 * (age - 3.8);
  return 0;
}

double RaceSimulator::postBias(const TrackProfile& track, bool longRace, int post) {
  return track.postBias * (post - 1) / 7.0 * (longRace ? 0.6 : 1.0);
}

double RaceSimulator::expectedTime(const Dog& dog, const TrackProfile& track, Date date,
                                   bool longRace, int post) {
  const double base =
      longRace ? track.longPar + 1.25 * dog.speed + dog.stamina : track.shortPar + dog.speed;
  // Rail runners lose ground drawn wide, wide runners drawn inside.
  double pathCost;
  if (dog.path < 0) {
    pathCost = 0.018 * (post - 1) - 0.03;
  } else if (dog.path > 0) {
    pathCost = 0.018 * (8 - post) - 0.03;
  } else {
    pathCost = 0.008 * std::abs(post - 4.5) - 0.01;
  }
  return base + ageCost(dog.whelped, date) + pathCost + postBias(track, longRace, post);
}

void RaceSimulator::run(const Roster& roster, Date date, bool longRace,
                        const std::vector<Runner*>& starters, Rng& rng) {
  const TrackProfile& track = roster.track();
  const int n = static_cast<int>(starters.size());
  if (n == 0) return;

  std::vector<double> pace(n);   // expected time plus the day's form
  std::vector<double> style(n);  // front runner (+) or closer (-)
  std::vector<std::array<double, 4>> at(n);
  for (int i = 0; i < n; ++i) {
    const Dog& dog = roster.dog(starters[i]->dog);
    pace[i] = expectedTime(dog, track, date, longRace, starters[i]->post) +
              rng.normal(0.0, longRace ? 0.26 : 0.22);
    // An off day: the dog runs well below itself, and nothing in the chart explains it.
    if (rng.chance(0.12)) pace[i] += 0.15 + 0.45 * rng.uniform();
    style[i] = (dog.early - dog.late) / 1.41421356;
    at[i][0] = 0.25 * pace[i] - 0.10 * style[i] - 0.03 * dog.early +
               0.004 * (starters[i]->post - 1) + rng.normal(0.0, 0.035);
    at[i][1] = 0.50 * pace[i] - 0.08 * style[i] + rng.normal(0.0, 0.030);
    at[i][2] = 0.77 * pace[i] - 0.045 * style[i] + rng.normal(0.0, 0.025);
    at[i][3] = pace[i];
  }

  // Trouble: most of it in the scramble for the first turn, among dogs running close together.
  std::vector<int> point(n, -1);
  std::vector<double> cost(n, 0.0);
  std::vector<std::uint16_t> troubleCode(n, 0);
  std::vector<double> first(n);
  for (int i = 0; i < n; ++i) first[i] = at[i][0];
  const std::vector<int> firstRank = rankBy(first);
  const auto strike = [&](int i, int p, std::uint16_t code) {
    point[i] = p;
    troubleCode[i] = code;
    const TroubleCost c = kCosts[p];
    cost[i] = c.lo + (c.hi - c.lo) * rng.uniform();
  };
  // A collision takes the dog running nearest at the call before it; false when none is free.
  const auto collide = [&](int i, TripComments::Point p, int call) {
    int other = -1;
    for (int j = 0; j < n; ++j) {
      if (j == i || point[j] >= 0) continue;
      if (other < 0 ||
          std::abs(at[j][call] - at[i][call]) < std::abs(at[other][call] - at[i][call])) {
        other = j;
      }
    }
    // Only dogs running within about a length of each other collide.
    if (other < 0 || std::abs(at[other][call] - at[i][call]) > 0.07) return false;
    const std::uint16_t code = TripComments::collision(p);
    strike(i, p, code);
    strike(other, p, code);
    return true;
  };
  for (int i = 0; i < n; ++i) {
    if (point[i] >= 0) continue;
    const Dog& dog = roster.dog(starters[i]->dog);
    int close = 0;
    for (int j = 0; j < n; ++j) {
      if (j != i && std::abs(first[i] - first[j]) < 0.03) ++close;
    }
    const int post = starters[i]->post;
    const bool crossing = (dog.path < 0 && post >= 6) || (dog.path > 0 && post <= 2);
    const double turn = dog.trouble * (0.525 + 0.675 * close) * (firstRank[i] == 1 ? 0.2 : 1.0) *
                        (crossing ? 1.4 : 1.0);
    // Later trouble needs company too: a dog clear of the others rarely meets any.
    int company = 0;
    for (int j = 0; j < n; ++j) {
      if (j != i && std::abs(at[i][1] - at[j][1]) < 0.05) ++company;
    }
    const double later = company > 0 ? 1.3 : 0.25;
    // A bad break: any dog may miss it, the clumsy ones more often.
    if (rng.chance(0.02 + dog.trouble * 0.20)) {
      strike(i, TripComments::Break, TripComments::trouble(rng, TripComments::Break));
    } else if (rng.chance(turn)) {
      if (!rng.chance(0.25) || !collide(i, TripComments::FirstTurn, 0)) {
        strike(i, TripComments::FirstTurn, TripComments::trouble(rng, TripComments::FirstTurn));
      }
    } else if (rng.chance(dog.trouble * 0.25 * later)) {
      strike(i, TripComments::Backstretch, TripComments::trouble(rng, TripComments::Backstretch));
    } else if (rng.chance(dog.trouble * 0.30 * later)) {
      if (!rng.chance(0.2) || !collide(i, TripComments::FarTurn, 1)) {
        strike(i, TripComments::FarTurn, TripComments::trouble(rng, TripComments::FarTurn));
      }
    } else if (rng.chance(dog.trouble * 0.12 * later)) {
      strike(i, TripComments::Stretch, TripComments::trouble(rng, TripComments::Stretch));
    }
  }
  for (int i = 0; i < n; ++i) {
    if (point[i] < 0) continue;
    for (int c = 0; c < 4; ++c) at[i][c] += cost[i] * visibleShare(point[i], c);
  }

  // Positions and lengths at each call and at the finish.
  for (int c = 0; c < 4; ++c) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = at[i][c];
    const std::vector<int> rank = rankBy(v);
    int leader = 0, second = -1;
    for (int i = 0; i < n; ++i) {
      if (rank[i] == 1) leader = i;
      if (rank[i] == 2) second = i;
    }
    for (int i = 0; i < n; ++i) {
      Runner& r = *starters[i];
      if (c < 3) {
        r.calls[c] = static_cast<std::uint8_t>(rank[i]);
      } else {
        r.finish = static_cast<std::uint8_t>(rank[i]);
      }
      const double gap = i == leader ? (second >= 0 ? v[second] - v[i] : 0.0) : v[i] - v[leader];
      r.margins[c] = static_cast<float>(gap / kSecondsPerLength);
    }
  }
  for (int i = 0; i < n; ++i) {
    starters[i]->timeCs = static_cast<std::int32_t>(std::lround(at[i][3] * 100.0));
  }

  for (int i = 0; i < n; ++i) {
    Runner& r = *starters[i];
    if (point[i] >= 0) {
      r.comment = troubleCode[i];
      continue;
    }
    TripComments::Trip trip;
    trip.finish = r.finish;
    for (int c = 0; c < 3; ++c) trip.calls[c] = r.calls[c];
    trip.winMargin = r.finish == 1 ? r.margins[3] : 0.0f;
    trip.path = roster.dog(r.dog).path;
    r.comment = TripComments::clean(rng, trip);
  }
}

}  // namespace korvane::tracksim
