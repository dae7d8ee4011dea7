/*
 * Turns a grade into the letters the programs print: a maiden is "J" or "M" depending on the
 * track, schooling is "Scl", and long races add a leading "T" except for maiden and schooling
 * grades.
 */
#include "Grade.h"

namespace korvane::tracksim {

std::string gradeLetters(Grade grade, bool maidenIsJ) {
  switch (grade) {
    case Grade::Maiden:
      return maidenIsJ ? "J" : "M";
    case Grade::D:
      return "D";
    case Grade::C:
      return "C";
    case Grade::B:
      return "B";
    case Grade::A:
      return "A";
    case Grade::AA:
      return "AA";
    case Grade::Schooling:
      break;
  }
  return "Scl";
}

std::string gradePrinted(Grade grade, bool longRace, bool maidenIsJ) {
  const std::string letters = gradeLetters(grade, maidenIsJ);
  if (grade == Grade::Schooling || grade == Grade::Maiden || !longRace) return letters;
  return "T" + letters;
}

}  // namespace korvane::tracksim
