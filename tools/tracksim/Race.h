#pragma once

#include <cstdint>
#include <vector>

#include "Card.h"
#include "Date.h"
#include "Grade.h"
#include "Payoffs.h"
#include "Runner.h"

namespace korvane::tracksim {

// One race as run: its conditions, every dog entered (in post order, scratches included) and,
// for betting races, the tote's prices.
struct Race {
  Date date;
  Card card = Card::Evening;
  std::uint8_t number = 0;
  Grade grade = Grade::C;
  bool longRace = false;
  std::vector<Runner> runners;
  Payoffs payoffs;

  bool betting() const { return card != Card::Schooling; }
  int starters() const {
    int n = 0;
    for (const Runner& r : runners) n += r.scratched ? 0 : 1;
    return n;
  }
  // The runner that finished in `place` (1-based), or nullptr.
  const Runner* finisher(int place) const {
    for (const Runner& r : runners) {
      if (!r.scratched && r.finish == place) return &r;
    }
    return nullptr;
  }
  std::int32_t winningTimeCs() const {
    const Runner* w = finisher(1);
    return w ? w->timeCs : 0;
  }
};

}  // namespace korvane::tracksim
