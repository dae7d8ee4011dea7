#pragma once

#include <vector>

#include "Payoffs.h"
#include "Rng.h"
#include "Runner.h"

namespace korvane::tracksim {

// The pari-mutuel market of one race. The crowd bets on what it believes: part inside
// knowledge of the dogs, part their printed form. Odds and every price come from the pools so
// formed, after the takeout and the breakage, as a tote computes them.
class Market {
 public:
  struct Conditions {
    double winPool = 10000;  // dollars
    double takeoutWps = 0.18;
    double takeoutExotic = 0.24;
    int superfectaTicketCents = 200;
  };

  // Sets oddsTenths and favourite of each starter and fills the prices of the result (the
  // starters' finish positions must be set). `insider` and `form` are expected times in seconds.
  static void settle(const Conditions& conditions, const std::vector<Runner*>& starters,
                     const std::vector<double>& insider, const std::vector<double>& form, Rng& rng,
                     Payoffs& payoffs);

  // Win chances the crowd gives dogs whose expected times are `times`.
  static std::vector<double> beliefs(const std::vector<double>& times, double spread);

  // The program's morning line: the standard odds nearest to a win chance.
  static int morningLine(double chance);
  static const char* morningLineText(int index);

  // The price of a winning ticket: net pool over the money on the winning combination, with
  // dime breakage and the minimum price.
  static std::int64_t price(double netPool, double onWinner, int ticketCents);
};

}  // namespace korvane::tracksim
