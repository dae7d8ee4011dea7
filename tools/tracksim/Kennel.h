#pragma once

#include <string>

namespace korvane::tracksim {

// A kennel racing at one track.
struct Kennel {
  std::string name;     // as the programs print it
  std::string trainer;  // "J. Smith"
  float quality = 0;    // seconds; better kennels breed and buy faster dogs
};

}  // namespace korvane::tracksim
