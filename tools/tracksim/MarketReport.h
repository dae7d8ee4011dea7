#pragma once

#include <string>

#include "Date.h"
#include "TrackSim.h"

namespace korvane::tracksim {

// What the simulated crowd and its tote did over a span of one track's betting races, from the
// simulator's own record: how often the favourite won, how well the crowd's win pool foretold
// the winners, and what flat $2 tickets returned in every pool.
class MarketReport {
 public:
  // Dollars staked and returned by one kind of flat ticket.
  struct Flat {
    double staked = 0;
    double returned = 0;
    int bets = 0;
    int wins = 0;
    // Returned over staked, less one: -0.12 is a loss of 12 cents a dollar.
    double yield() const { return staked > 0 ? returned / staked - 1.0 : 0.0; }
  };

  // The pools in the order the charts print them.
  enum Pool { Win, Place, Show, Quiniela, Perfecta, Trifecta, Superfecta, kPools };

  struct Figures {
    int races = 0;
    int starters = 0;
    int favouriteWins = 0;
    // Sums over the races of -ln(the winner's share of the win pool) and of ln(starters).
    double logLoss = 0;
    double uniformLogLoss = 0;
    // $2 on the crowd's choice in each pool every race: the favourite to win, place and show,
    // the two, three or four dogs best backed in the order of their backing.
    Flat crowd[kPools];
    // $2 on every dog in the win, place and show pools, on every combination in the others.
    Flat every[kPools];
    // $2 to win on the dog of each rank in the betting, best backed first.
    Flat byRank[8];

    double favouriteShare() const { return races > 0 ? double(favouriteWins) / races : 0.0; }
  };

  static Figures measure(const TrackSim& sim, int track, Date from, Date to);
  static std::string render(const TrackSim& sim, int track, Date from, Date to, const Figures& f);
  static const char* poolName(Pool pool);
};

}  // namespace korvane::tracksim
