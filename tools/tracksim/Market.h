#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "Payoffs.h"
#include "Rng.h"
#include "Runner.h"

namespace korvane::tracksim {

// The chances of each order of finish that follow from win chances by Harville's formula: each
// place goes to one of the dogs left in proportion to its win chance, raised to the place's power.
// Powers of one are the plain formula; powers below one for the lower places discount it as
// racing does: a favourite that fails to win is often one that met trouble or ran off form, so
// it fills second or third less often than its win chance suggests.
class FinishOrders {
 public:
  using Powers = std::array<double, 4>;
  explicit FinishOrders(const std::vector<double>& win, const Powers& powers = {1, 1, 1, 1});

  // The chance of this exact order of the first finishers (indexes into the win chances).
  double chance(std::initializer_list<int> order) const;
  // Each dog's chance of finishing in the first `places` (1 to 3).
  std::vector<double> within(int places) const;

 private:
  std::array<std::vector<double>, 4> weight_;  // by place
  std::array<double, 4> total_{};
};

// The pari-mutuel market of one race. The crowd bets on what it believes of each dog: the win
// pool follows its win chances with the usual favourite-long-shot bias, the other pools its
// chances of each order of finish (half from players who know how the lower places go, half
// from the plain formula, which backs favourites there too much) and a little money on every
// combination. Odds and every price come from the pools so formed, after the takeout and the
// breakage, as a tote computes them.
class Market {
 public:
  struct Conditions {
    double winPool = 10000;  // dollars
    double takeoutWps = 0.18;
    double takeoutExotic = 0.24;
    int superfectaTicketCents = 200;
  };

  // Sets winMoney, oddsTenths and favourite of each starter and fills the pools and prices of
  // the result (the starters' finish positions must be set). `opinion` holds the times in
  // seconds the crowd expects of the starters.
  static void settle(const Conditions& conditions, const std::vector<Runner*>& starters,
                     const std::vector<double>& opinion, Rng& rng, Payoffs& payoffs);

  // Win chances of dogs expected to run `times`, the spread being how much a race upsets
  // expectations.
  static std::vector<double> chances(const std::vector<double>& times, double spread);
  // The same, as the program's handicapper shades them for the morning line.
  static std::vector<double> beliefs(const std::vector<double>& times, double spread);

  // The program's morning line: the standard odds nearest to a win chance.
  static int morningLine(double chance);
  static const char* morningLineText(int index);

  // The price of a winning ticket: net pool over the money on the winning combination, with
  // dime breakage and the minimum price.
  static std::int64_t price(double netPool, double onWinner, int ticketCents);
};

}  // namespace korvane::tracksim
