#pragma once

#include <cstdint>
#include <string>

#include "Rng.h"

namespace korvane::tracksim {

// The charts' vocabulary of trip comments. A comment is kept as a small code (phrase and
// running path) and printed from it.
class TripComments {
 public:
  // Where trouble struck: at the break, the first turn, the backstretch, the far turn or in
  // the stretch. Trouble at a point costs time from that point on.
  enum Point : int { Break = 0, FirstTurn, Backstretch, FarTurn, Stretch };

  struct Trip {
    int finish = 0;  // 1-based
    int calls[3] = {0, 0, 0};
    float winMargin = 0;  // winner: lengths ahead of the second dog
    int path = 0;         // -1 rail, 0 midtrack, +1 wide
  };

  static std::uint16_t trouble(Rng& rng, Point point);
  static std::uint16_t collision(Point point);  // both dogs of a collision get it
  static std::uint16_t clean(Rng& rng, const Trip& trip);

  static std::string text(std::uint16_t code);
  static bool isTrouble(std::uint16_t code);
  // Every code is below this bound; lets a test walk the whole vocabulary.
  static int codeLimit();
};

}  // namespace korvane::tracksim
