/*
 * Measures how the simulated pari-mutuel crowd did over a date span at one track. measure walks
 * each calendar year of the span and passes each betting race within the dates to addRace. addRace
 * ranks the starters by their win money and scores the crowd's win pool against the winner. It
 * then books flat $2 tickets on the crowd's choice, on each betting rank, and on every dog or
 * combination, all priced from the race's payoffs. render prints these Figures as per-race
 * averages and yields, so it needs Figures measured over the same span it names.
 */
#include "MarketReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace korvane::tracksim {

namespace {

// Starters best backed first (ties: the lower post).
std::vector<const Runner*> crowdOrder(const Race& race) {
  std::vector<const Runner*> order;
  for (const Runner& r : race.runners) {
    if (!r.scratched) order.push_back(&r);
  }
  // Sorts by win money, most first, with the lower post breaking ties, so index 0 is the
  // best-backed starter.
  std::stable_sort(order.begin(), order.end(), [](const Runner* a, const Runner* b) {
    return a->winMoney > b->winMoney || (a->winMoney == b->winMoney && a->post < b->post);
  });
  return order;
}

// Whether the first `count` of `order` finished first to count-th, in order (or in any order).
bool finishedAs(const std::vector<const Runner*>& order, int count, bool anyOrder) {
  // With fewer starters than the ticket needs, no such combination can win.
  if (static_cast<int>(order.size()) < count) return false;
  for (int k = 0; k < count; ++k) {
    const int finish = order[static_cast<std::size_t>(k)]->finish;
    // Any order: each of the first `count` must finish within the first `count`. In order: the
    // k-th best backed must finish exactly k+1. For example, finishes {2, 1} pass the quiniela
    // test but fail the perfecta test.
    if (anyOrder ? finish > count : finish != k + 1) return false;
  }
  return true;
}

double dollars(std::int64_t cents) {
  return static_cast<double>(cents) / 100.0;
}

// Ordered selections of k of n, or unordered ones.
double combinations(int n, int k, bool ordered) {
  double c = 1;
  // For n = 8 and k = 3, ordered gives 8*7*6 = 336, and unordered divides that by 2*3 to give 56.
  for (int i = 0; i < k; ++i) c *= n - i;
  if (!ordered) {
    for (int i = 2; i <= k; ++i) c /= i;
  }
  return c;
}

void bet(MarketReport::Flat& flat, double stake, double returned) {
  flat.staked += stake;
  flat.returned += returned;
  ++flat.bets;
  // A ticket counts as won whenever it returned anything.
  if (returned > 0) ++flat.wins;
}

void addRace(const Race& race, MarketReport::Figures& f) {
  using MR = MarketReport;
  const Payoffs& p = race.payoffs;
  const std::vector<const Runner*> order = crowdOrder(race);
  const int n = static_cast<int>(order.size());
  const Runner* winner = race.finisher(1);
  // A race with no recorded winner, or with fewer than two starters, adds nothing to any figure,
  // including the race count.
  if (!winner || n < 2) return;
  ++f.races;
  f.starters += n;
  double pool = 0;
  for (const Runner* r : order) pool += r->winMoney;
  // The winner's share of the win pool: 2500 of 10000 gives -ln 0.25 = 1.386 against ln 8 = 2.079
  // for eight equal guesses. The 1e-9 floor keeps the log finite when the winner drew no money.
  f.logLoss += -std::log(std::max(winner->winMoney / pool, 1e-9));
  f.uniformLogLoss += std::log(static_cast<double>(n));

  const Runner* favourite = nullptr;
  // Takes the starter flagged by the market. If none is flagged, the best-backed starter stands
  // in.
  for (const Runner* r : order) {
    if (r->favourite) favourite = r;
  }
  if (!favourite) favourite = order.front();
  if (favourite->finish == 1) ++f.favouriteWins;
  const int fin = favourite->finish;
  bet(f.crowd[MR::Win], 2, fin == 1 ? dollars(p.win) : 0);
  // Place pays on a first or a second, and show on the first three, each at the price for the slot
  // the favourite filled.
  bet(f.crowd[MR::Place], 2, fin == 1 ? dollars(p.place1) : fin == 2 ? dollars(p.place2) : 0);
  bet(f.crowd[MR::Show], 2,
      fin == 1   ? dollars(p.show1)
      : fin == 2 ? dollars(p.show2)
      : fin == 3 ? dollars(p.show3)
                 : 0);
  // The superfecta return is taken per two dollars, so it is staked at $2 like the other pools
  // even where its ticket costs less.
  const double superfecta = dollars(p.superfectaPerTwoDollars());
  bet(f.crowd[MR::Quiniela], 2, finishedAs(order, 2, true) ? dollars(p.quiniela) : 0);
  bet(f.crowd[MR::Perfecta], 2, finishedAs(order, 2, false) ? dollars(p.perfecta) : 0);
  bet(f.crowd[MR::Trifecta], 2, finishedAs(order, 3, false) ? dollars(p.trifecta) : 0);
  bet(f.crowd[MR::Superfecta], 2, finishedAs(order, 4, false) ? superfecta : 0);

  // Only the first eight ranks are tracked, and a rank counts only in races with at least that
  // many starters.
  for (int k = 0; k < n && k < 8; ++k) {
    bet(f.byRank[k], 2, order[static_cast<std::size_t>(k)]->finish == 1 ? dollars(p.win) : 0);
  }
  // $2 on each of n dogs: exactly one win price comes back, both place prices, and all three show
  // prices. With 8 dogs the stake is $16.
  bet(f.every[MR::Win], 2.0 * n, dollars(p.win));
  bet(f.every[MR::Place], 2.0 * n, dollars(p.place1 + p.place2));
  bet(f.every[MR::Show], 2.0 * n, dollars(p.show1 + p.show2 + p.show3));
  // With 8 starters: 28 quiniela pairs ($56), 56 perfectas ($112), 336 trifectas ($672) and 1680
  // superfectas ($3360), each returning the single winning price.
  bet(f.every[MR::Quiniela], 2 * combinations(n, 2, false), dollars(p.quiniela));
  bet(f.every[MR::Perfecta], 2 * combinations(n, 2, true), dollars(p.perfecta));
  bet(f.every[MR::Trifecta], 2 * combinations(n, 3, true), dollars(p.trifecta));
  bet(f.every[MR::Superfecta], 2 * combinations(n, 4, true), superfecta);
}

std::string percent(double share) {
  char buf[32];
  // The sign is always shown: -0.123 prints as "-12.3%".
  std::snprintf(buf, sizeof buf, "%+.1f%%", 100.0 * share);
  return buf;
}

}  // namespace

const char* MarketReport::poolName(Pool pool) {
  static const char* const kNames[kPools] = {"Win",      "Place",    "Show",      "Quiniela",
                                             "Perfecta", "Trifecta", "Superfecta"};
  // The names follow the Pool enum's order, so a pool's value indexes its own name.
  return kNames[pool];
}

MarketReport::Figures MarketReport::measure(const TrackSim& sim, int track, Date from, Date to) {
  Figures f;
  for (int year = from.year(); year <= to.year(); ++year) {
    for (const Race& race : sim.meet(track, year)->races()) {
      // Both ends of the span are inclusive, and only betting races are counted.
      if (race.betting() && !(race.date < from) && !(to < race.date)) addRace(race, f);
    }
  }
  return f;
}

std::string MarketReport::render(const TrackSim& sim, int track, Date from, Date to,
                                 const Figures& f) {
  const TrackProfile& t = trackProfile(track);
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line,
                "%s, %s to %s, seed %llu: %d betting races, %.2f starters a race\n", t.name,
                from.mdy().c_str(), to.mdy().c_str(), static_cast<unsigned long long>(sim.seed()),
                f.races, f.races > 0 ? double(f.starters) / f.races : 0.0);
  out += line;
  // Stops after the header when there are no races, before any per-race average would divide by
  // zero.
  if (f.races == 0) return out + "No betting races on those dates.\n";
  std::snprintf(line, sizeof line, "Takeout: win, place and show %.0f%%, exotics %.0f%%\n",
                100 * t.takeoutWps, 100 * t.takeoutExotic);
  out += line;
  std::snprintf(line, sizeof line, "The favourite won %.1f%% of the races\n",
                100 * f.favouriteShare());
  out += line;
  std::snprintf(line, sizeof line,
                "The crowd's winner log-loss: %.3f a race (no knowledge: %.3f)\n",
                f.logLoss / f.races, f.uniformLogLoss / f.races);
  out += line;
  out += "Flat $2 returns     the crowd's choice   every dog or combination\n";
  for (int pool = 0; pool < kPools; ++pool) {
    const Flat& c = f.crowd[pool];
    const Flat& e = f.every[pool];
    std::snprintf(line, sizeof line, "  %-12s %10s (%5.1f%% won) %12s\n",
                  poolName(static_cast<Pool>(pool)), percent(c.yield()).c_str(),
                  c.bets > 0 ? 100.0 * c.wins / c.bets : 0.0, percent(e.yield()).c_str());
    out += line;
  }
  out += "Win by rank in the betting:";
  for (const Flat& rank : f.byRank) {
    // Ranks never bet on are left out, so the list can hold fewer than eight yields.
    if (rank.bets > 0) out += " " + percent(rank.yield());
  }
  out += "\n";
  out +=
      "The crowd's choice: the favourite to win, place and show; the best-backed dogs in the order "
      "of their backing in the exotics.\n";
  return out;
}

}  // namespace korvane::tracksim
