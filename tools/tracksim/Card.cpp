/*
 * Gives each card its printed name, with "Schooling" also returned for any value outside the three
 * named cards.
 */
#include "Card.h"

namespace korvane::tracksim {

const char* cardName(Card card) {
  switch (card) {
    case Card::Afternoon:
      return "Afternoon";
    case Card::Evening:
      return "Evening";
    case Card::Schooling:
      break;
  }
  return "Schooling";
}

}  // namespace korvane::tracksim
