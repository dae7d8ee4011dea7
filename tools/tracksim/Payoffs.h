#pragma once

#include <cstdint>

namespace korvane::tracksim {

// The prices of one race, in cents, as the tote paid them. Win, place, show, quiniela, perfecta
// and trifecta are for a $2 ticket; the superfecta for the ticket the track sold that day.
struct Payoffs {
  std::int64_t win = 0;
  std::int64_t place1 = 0;
  std::int64_t show1 = 0;
  std::int64_t place2 = 0;
  std::int64_t show2 = 0;
  std::int64_t show3 = 0;
  std::int64_t quiniela = 0;
  std::int64_t perfecta = 0;
  std::int64_t trifecta = 0;
  std::int64_t superfecta = 0;
  std::int32_t superfectaTicketCents = 200;  // 200, 100 or 10
  // Pool totals behind the prices, in dollars.
  double winPool = 0, placePool = 0, showPool = 0;
  double quinielaPool = 0, perfectaPool = 0, trifectaPool = 0, superfectaPool = 0;
  // Money on what paid, in dollars: the winner in the win pool, the first two (three) dogs in
  // the place (show) pool, the winning combination in each exotic pool.
  double winOn = 0;
  double placeOn[2] = {0, 0};
  double showOn[3] = {0, 0, 0};
  double quinielaOn = 0, perfectaOn = 0, trifectaOn = 0, superfectaOn = 0;

  // The superfecta price brought to a $2 ticket, as the program stores it.
  std::int64_t superfectaPerTwoDollars() const { return superfecta * 200 / superfectaTicketCents; }
};

}  // namespace korvane::tracksim
