#pragma once

namespace korvane::tracksim {

// The three performances a track can hold on one date.
enum class Card { Afternoon = 0, Evening = 1, Schooling = 2 };

const char* cardName(Card card);  // "Afternoon", "Evening", "Schooling"

}  // namespace korvane::tracksim
