#pragma once

#include <vector>

#include "Date.h"
#include "Dog.h"
#include "Rng.h"
#include "Roster.h"
#include "Runner.h"

namespace korvane::tracksim {

// Runs one race: from the dogs' hidden abilities, their draw and luck, the positions at the
// three calls and the finish, the lengths, the times and the trip comments.
class RaceSimulator {
 public:
  // Seconds a dog's age costs it: pups are still improving, old dogs slowing. Every handicapper
  // knows the shape of it.
  static double ageCost(Date whelped, Date date);
  // Seconds the track's shape costs a box against the rail box.
  static double postBias(const TrackProfile& track, bool longRace, int post);
  // What a dog should run today from this box, before luck and trouble.
  static double expectedTime(const Dog& dog, const TrackProfile& track, Date date, bool longRace,
                             int post);
  // Fills calls, finish, margins, timeCs and comment of every starter.
  static void run(const Roster& roster, Date date, bool longRace,
                  const std::vector<Runner*>& starters, Rng& rng);

  static constexpr double kSecondsPerLength = 0.07;
};

}  // namespace korvane::tracksim
