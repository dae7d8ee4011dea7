#include "Market.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane::tracksim {

namespace {

// Chance of an exact order of finishers (Harville's model).
double orderChance(const std::vector<double>& q, std::initializer_list<int> order) {
  double p = 1.0;
  double used = 0.0;
  for (int i : order) {
    const double rest = 1.0 - used;
    if (rest <= 1e-12) return 0.0;
    p *= q[i] / rest;
    used += q[i];
  }
  return p;
}

std::vector<double> inTopTwo(const std::vector<double>& q) {
  const int n = static_cast<int>(q.size());
  std::vector<double> p(n, 0.0);
  for (int i = 0; i < n; ++i) {
    p[i] = q[i];
    for (int j = 0; j < n; ++j) {
      if (j != i) p[i] += orderChance(q, {j, i});
    }
  }
  return p;
}

std::vector<double> inTopThree(const std::vector<double>& q) {
  const int n = static_cast<int>(q.size());
  std::vector<double> p = inTopTwo(q);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        if (j != i && k != i && k != j) p[i] += orderChance(q, {j, k, i});
      }
    }
  }
  return p;
}

// Money shares of a pool with a floor per dog: even hopeless dogs draw a few tickets.
std::vector<double> shares(const std::vector<double>& chance, double per, double floor) {
  std::vector<double> s(chance.size());
  double total = 0;
  for (std::size_t i = 0; i < chance.size(); ++i) {
    s[i] = std::max(chance[i] / per, floor);
    total += s[i];
  }
  for (double& v : s) v /= total;
  return s;
}

constexpr std::array kMorningLine = {"4-5", "1-1", "6-5",  "7-5",  "3-2",  "8-5", "9-5",
                                     "2-1", "5-2", "3-1",  "7-2",  "4-1",  "9-2", "5-1",
                                     "6-1", "8-1", "10-1", "12-1", "15-1", "20-1"};
constexpr std::array kMorningLineOdds = {0.8, 1.0, 1.2, 1.4, 1.5, 1.6, 1.8,  2.0,  2.5,  3.0,
                                         3.5, 4.0, 4.5, 5.0, 6.0, 8.0, 10.0, 12.0, 15.0, 20.0};

}  // namespace

std::vector<double> Market::beliefs(const std::vector<double>& times, double spread) {
  const int n = static_cast<int>(times.size());
  std::vector<double> q(n);
  if (n == 0) return q;
  const double best = *std::min_element(times.begin(), times.end());
  double total = 0;
  for (int i = 0; i < n; ++i) {
    q[i] = std::exp(-(times[i] - best) / spread);
    total += q[i];
  }
  // The crowd overbets long shots a little.
  for (double& v : q) v = 0.85 * v / total + 0.15 / n;
  // No dog carries more than 55% of the win pool.
  for (int round = 0; round < 3; ++round) {
    double excess = 0, others = 0;
    for (double v : q) {
      if (v > 0.55) {
        excess += v - 0.55;
      } else {
        others += v;
      }
    }
    if (excess <= 0) break;
    for (double& v : q) v = v > 0.55 ? 0.55 : v + excess * v / others;
  }
  return q;
}

std::int64_t Market::price(double netPool, double onWinner, int ticketCents) {
  const double perDollar = netPool / std::max(onWinner, ticketCents / 100.0);
  const auto tenths = static_cast<std::int64_t>(std::floor(perDollar * 10.0 + 1e-9));
  if (tenths < 11) return ticketCents * 105 / 100;  // the minimum price
  return tenths * ticketCents / 10;
}

void Market::settle(const Conditions& c, const std::vector<Runner*>& starters,
                    const std::vector<double>& insider, const std::vector<double>& form, Rng& rng,
                    Payoffs& out) {
  const int n = static_cast<int>(starters.size());
  std::vector<double> crowd(n);
  for (int i = 0; i < n; ++i) {
    crowd[i] = 0.5 * insider[i] + 0.5 * form[i] + rng.normal(0.0, 0.05);
  }
  const std::vector<double> q = beliefs(crowd, 0.10);

  // Win: odds straight from each dog's share of the pool.
  out.winPool = c.winPool;
  int favourite = 0;
  for (int i = 0; i < n; ++i) {
    const double perDollar = (1.0 - c.takeoutWps) / q[i];
    const auto tenths = static_cast<std::int32_t>(std::floor(perDollar * 10.0 + 1e-9));
    starters[i]->oddsTenths = std::max(1, tenths - 10);
    starters[i]->favourite = false;
    starters[i]->winMoney = static_cast<float>(c.winPool * q[i]);
    if (starters[i]->oddsTenths < starters[favourite]->oddsTenths ||
        (starters[i]->oddsTenths == starters[favourite]->oddsTenths &&
         starters[i]->post < starters[favourite]->post)) {
      favourite = i;
    }
  }
  starters[favourite]->favourite = true;

  int place[4] = {-1, -1, -1, -1};
  for (int i = 0; i < n; ++i) {
    if (starters[i]->finish >= 1 && starters[i]->finish <= 4) place[starters[i]->finish - 1] = i;
  }
  if (place[0] < 0) return;
  out.win = 20LL * (starters[place[0]]->oddsTenths + 10);

  // Place and show: the profit is shared between the two (three) paying dogs.
  const auto split = [&](const std::vector<double>& share, double pool, int paying,
                         int who) -> std::int64_t {
    double onPaying = 0;
    for (int k = 0; k < paying; ++k) {
      if (place[k] >= 0) onPaying += pool * share[place[k]];
    }
    const double profit = pool * (1.0 - c.takeoutWps) - onPaying;
    if (profit <= 0) return 210;
    const double onDog = pool * share[who];
    return price(onDog + profit / paying, onDog, 200);
  };
  out.placePool = c.winPool * 0.45;
  out.showPool = c.winPool * 0.35;
  const std::vector<double> placeShare = shares(inTopTwo(q), 2.0, 0.012);
  const std::vector<double> showShare = shares(inTopThree(q), 3.0, 0.012);
  out.place1 = split(placeShare, out.placePool, 2, place[0]);
  if (place[1] >= 0) {
    out.place2 = split(placeShare, out.placePool, 2, place[1]);
    out.show1 = split(showShare, out.showPool, 3, place[0]);
    out.show2 = split(showShare, out.showPool, 3, place[1]);
  }
  if (place[2] >= 0) out.show3 = split(showShare, out.showPool, 3, place[2]);

  // Exotic bettors spread their money more evenly than the win bettors.
  std::vector<double> flat(n);
  double total = 0;
  for (int i = 0; i < n; ++i) total += flat[i] = std::pow(q[i], 0.85);
  for (double& v : flat) v /= total;
  const double net = 1.0 - c.takeoutExotic;
  if (place[1] >= 0) {
    out.quinielaPool = c.winPool * 0.40;
    out.perfectaPool = c.winPool * 0.85;
    const double quin =
        orderChance(flat, {place[0], place[1]}) + orderChance(flat, {place[1], place[0]});
    out.quiniela = price(out.quinielaPool * net, out.quinielaPool * quin, 200);
    out.perfecta = price(out.perfectaPool * net,
                         out.perfectaPool * orderChance(flat, {place[0], place[1]}), 200);
  }
  if (place[2] >= 0) {
    out.trifectaPool = c.winPool * 1.25;
    out.trifecta = price(out.trifectaPool * net,
                         out.trifectaPool * orderChance(flat, {place[0], place[1], place[2]}), 200);
  }
  if (place[3] >= 0) {
    out.superfectaPool = c.winPool * 0.50;
    out.superfectaTicketCents = c.superfectaTicketCents;
    out.superfecta =
        price(out.superfectaPool * net,
              out.superfectaPool * orderChance(flat, {place[0], place[1], place[2], place[3]}),
              c.superfectaTicketCents);
  }
}

int Market::morningLine(double chance) {
  const double odds = 0.82 / std::max(chance, 0.01) - 1.0;
  int best = 0;
  for (std::size_t i = 1; i < kMorningLineOdds.size(); ++i) {
    if (std::abs(kMorningLineOdds[i] - odds) < std::abs(kMorningLineOdds[best] - odds)) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

const char* Market::morningLineText(int index) {
  return kMorningLine[static_cast<std::size_t>(index) % kMorningLine.size()];
}

}  // namespace korvane::tracksim
