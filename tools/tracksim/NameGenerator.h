#pragma once

#include <string>

#include "Rng.h"

namespace korvane::tracksim {

// Names in the style of racing greyhounds, kennels and trainers. Every name is plain ASCII in
// title case with single blanks, and free of the characters and words the pages use as markers.
class NameGenerator {
 public:
  // A breeder's prefix shared by the pups of one litter ("Kiowa", "Jr's").
  static std::string litterPrefix(Rng& rng);
  // A dog's name of at most maxLength characters; with a prefix, the name starts with it.
  static std::string dogName(Rng& rng, const std::string& prefix, int maxLength);
  // A name of exactly `length` characters, or an empty text when none was found quickly.
  static std::string dogNameOfLength(Rng& rng, const std::string& prefix, int length);
  static std::string sireName(Rng& rng);    // up to 16 characters
  static std::string damName(Rng& rng);     // up to 16 characters
  static std::string kennelName(Rng& rng);  // up to 23 characters
  static std::string trainerName(Rng& rng);

  static int colorCount();
  static const char* colorName(int color);  // "Brindle", "Red Fawn", ...
  static int randomColor(Rng& rng);
};

}  // namespace korvane::tracksim
