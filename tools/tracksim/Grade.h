#pragma once

#include <cstdint>
#include <string>

namespace korvane::tracksim {

// Grades from the bottom up. Maiden is printed "M" at most tracks and "J" at Gulf Park.
enum class Grade : std::uint8_t { Maiden = 0, D, C, B, A, AA, Schooling };

// The grade letters without the long-race "T": "M", "J", "D" ... "AA", "Scl".
std::string gradeLetters(Grade grade, bool maidenIsJ);
// As the track prints it: long races carry a leading "T" ("TC").
std::string gradePrinted(Grade grade, bool longRace, bool maidenIsJ);

}  // namespace korvane::tracksim
