#include "Market.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane::tracksim {

namespace {

// How much a race upsets expectations, as a good handicapper knows it: the spread of chances()
// for expected times in seconds.
constexpr double kUpsets = 0.18;
// The win pool's money follows the crowd's chances raised to this power: favourites underbet,
// long shots overbet.
constexpr double kWinLean = 0.87;
// How far each dog's money strays from the crowd's view of it (log scale).
constexpr double kMoneyStray = 0.10;
// The other pools take the crowd's chances as they are for the winner. The knowing players know
// how the lower places go: a beaten favourite is often one that met trouble or ran off form, so
// the places below the winner are more open than the win chances say. Their powers are those
// under which the dogs of each rank in the betting fill second, third and fourth as often as
// they expect ...
constexpr FinishOrders::Powers kOrderPowers = {1.0, 0.75, 0.6, 0.5};
// ... but this share of the money comes from players who run the win chances straight through
// the plain formula, and so back the favourites for the lower places more than they come in ...
constexpr double kPlainShare = 0.5;
// ... and this share of each exotic pool is spread over every combination, by the players who
// wheel a dog with all the others: a mild lean toward long shots.
constexpr double kWheelShare = 0.03;

// Money shares of a pool with a floor per dog: even hopeless dogs draw a few tickets.
std::vector<double> shares(const std::vector<double>& chance, double floor) {
  double total = 0;
  for (double c : chance) total += c;
  std::vector<double> s(chance.size());
  double floored = 0;
  for (std::size_t i = 0; i < chance.size(); ++i)
    floored += s[i] = std::max(chance[i] / total, floor);
  for (double& v : s) v /= floored;
  return s;
}

// Chances raised to a power below one and normalised: a lean toward long shots.
std::vector<double> leaning(const std::vector<double>& p, double power) {
  std::vector<double> q(p.size());
  double total = 0;
  for (std::size_t i = 0; i < p.size(); ++i) total += q[i] = std::pow(p[i], power);
  for (double& v : q) v /= total;
  return q;
}

constexpr std::array kMorningLine = {"4-5", "1-1", "6-5",  "7-5",  "3-2",  "8-5", "9-5",
                                     "2-1", "5-2", "3-1",  "7-2",  "4-1",  "9-2", "5-1",
                                     "6-1", "8-1", "10-1", "12-1", "15-1", "20-1"};
constexpr std::array kMorningLineOdds = {0.8, 1.0, 1.2, 1.4, 1.5, 1.6, 1.8,  2.0,  2.5,  3.0,
                                         3.5, 4.0, 4.5, 5.0, 6.0, 8.0, 10.0, 12.0, 15.0, 20.0};

}  // namespace

FinishOrders::FinishOrders(const std::vector<double>& win, const Powers& powers) {
  for (std::size_t k = 0; k < weight_.size(); ++k) {
    weight_[k].resize(win.size());
    for (std::size_t i = 0; i < win.size(); ++i) {
      total_[k] += weight_[k][i] = std::pow(win[i], powers[k]);
    }
  }
}

double FinishOrders::chance(std::initializer_list<int> order) const {
  double p = 1.0;
  std::size_t place = 0;
  for (const int* i = order.begin(); i != order.end(); ++i, ++place) {
    const std::vector<double>& w = weight_[std::min(place, weight_.size() - 1)];
    double rest = total_[std::min(place, weight_.size() - 1)];
    for (const int* before = order.begin(); before != i; ++before) {
      rest -= w[static_cast<std::size_t>(*before)];
    }
    if (rest <= 1e-12) return 0.0;
    p *= w[static_cast<std::size_t>(*i)] / rest;
  }
  return p;
}

std::vector<double> FinishOrders::within(int places) const {
  const int n = static_cast<int>(weight_[0].size());
  std::vector<double> p(weight_[0].size(), 0.0);
  for (int a = 0; a < n; ++a) {
    p[a] += chance({a});
    if (places < 2) continue;
    for (int b = 0; b < n; ++b) {
      if (b == a) continue;
      p[b] += chance({a, b});
      if (places < 3) continue;
      for (int c = 0; c < n; ++c) {
        if (c != a && c != b) p[c] += chance({a, b, c});
      }
    }
  }
  return p;
}

std::vector<double> Market::chances(const std::vector<double>& times, double spread) {
  std::vector<double> q(times.size());
  if (times.empty()) return q;
  const double best = *std::min_element(times.begin(), times.end());
  double total = 0;
  for (std::size_t i = 0; i < times.size(); ++i)
    total += q[i] = std::exp(-(times[i] - best) / spread);
  for (double& v : q) v /= total;
  return q;
}

std::vector<double> Market::beliefs(const std::vector<double>& times, double spread) {
  const int n = static_cast<int>(times.size());
  std::vector<double> q = chances(times, spread);
  // The line overrates long shots a little ...
  for (double& v : q) v = 0.85 * v + 0.15 / n;
  // ... and no dog is made better than even money.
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
                    const std::vector<double>& opinion, Rng& rng, Payoffs& out) {
  const int n = static_cast<int>(starters.size());
  const std::vector<double> crowd = chances(opinion, kUpsets);

  // Win: each dog's money strays a little from the crowd's view of it.
  std::vector<double> money = leaning(crowd, kWinLean);
  for (double& m : money) m *= std::exp(rng.normal(0.0, kMoneyStray));
  money = shares(money, 0.008);
  out.winPool = c.winPool;
  int favourite = 0;
  for (int i = 0; i < n; ++i) {
    Runner& r = *starters[i];
    r.winMoney = static_cast<float>(c.winPool * money[i]);
    const double perDollar = (1.0 - c.takeoutWps) / money[i];
    const auto tenths = static_cast<std::int32_t>(std::floor(perDollar * 10.0 + 1e-9));
    r.oddsTenths = std::max(1, tenths - 10);
    r.favourite = false;
    if (money[i] > money[favourite]) favourite = i;
  }
  starters[favourite]->favourite = true;

  int place[4] = {-1, -1, -1, -1};
  for (int i = 0; i < n; ++i) {
    if (starters[i]->finish >= 1 && starters[i]->finish <= 4) place[starters[i]->finish - 1] = i;
  }
  if (place[0] < 0) return;
  out.win = 20LL * (starters[place[0]]->oddsTenths + 10);
  out.winOn = starters[place[0]]->winMoney;

  // The crowd's chances of each order: the knowing players' and the plain formula's, mixed.
  const FinishOrders knowing(crowd, kOrderPowers), plain(crowd);
  const auto chanceOf = [&](std::initializer_list<int> order) {
    return (1 - kPlainShare) * knowing.chance(order) + kPlainShare * plain.chance(order);
  };
  const auto within = [&](int places) {
    std::vector<double> p = knowing.within(places);
    const std::vector<double> q = plain.within(places);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = (1 - kPlainShare) * p[i] + kPlainShare * q[i];
    return p;
  };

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
  const std::vector<double> placeShare = shares(within(2), 0.012);
  const std::vector<double> showShare = shares(within(3), 0.012);
  for (int k = 0; k < 2 && place[k] >= 0; ++k) {
    out.placeOn[k] = out.placePool * placeShare[place[k]];
  }
  for (int k = 0; k < 3 && place[k] >= 0; ++k) {
    out.showOn[k] = out.showPool * showShare[place[k]];
  }
  out.place1 = split(placeShare, out.placePool, 2, place[0]);
  if (place[1] >= 0) {
    out.place2 = split(placeShare, out.placePool, 2, place[1]);
    out.show1 = split(showShare, out.showPool, 3, place[0]);
    out.show2 = split(showShare, out.showPool, 3, place[1]);
  }
  if (place[2] >= 0) out.show3 = split(showShare, out.showPool, 3, place[2]);

  // An exotic pool pays its net to the money on the winning combination, of which someone
  // always holds at least one ticket.
  const double net = 1.0 - c.takeoutExotic;
  const auto exotic = [&](double& pool, double& on, double chance, double combinations,
                          int ticketCents) {
    on = pool * ((1 - kWheelShare) * chance + kWheelShare / combinations);
    const double ticket = ticketCents / 100.0;
    if (on < ticket) {
      pool += ticket - on;
      on = ticket;
    }
    return price(pool * net, on, ticketCents);
  };
  if (place[1] >= 0) {
    out.quinielaPool = c.winPool * 0.40;
    out.perfectaPool = c.winPool * 0.85;
    out.quiniela = exotic(out.quinielaPool, out.quinielaOn,
                          chanceOf({place[0], place[1]}) + chanceOf({place[1], place[0]}),
                          n * (n - 1) / 2.0, 200);
    out.perfecta = exotic(out.perfectaPool, out.perfectaOn, chanceOf({place[0], place[1]}),
                          n * (n - 1.0), 200);
  }
  if (place[2] >= 0) {
    out.trifectaPool = c.winPool * 1.25;
    out.trifecta = exotic(out.trifectaPool, out.trifectaOn,
                          chanceOf({place[0], place[1], place[2]}), n * (n - 1.0) * (n - 2), 200);
  }
  if (place[3] >= 0) {
    out.superfectaPool = c.winPool * 0.50;
    out.superfectaTicketCents = c.superfectaTicketCents;
    out.superfecta = exotic(out.superfectaPool, out.superfectaOn,
                            chanceOf({place[0], place[1], place[2], place[3]}),
                            n * (n - 1.0) * (n - 2) * (n - 3), c.superfectaTicketCents);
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
