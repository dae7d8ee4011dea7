#pragma once

#include <optional>

#include "core/base/HandicapSettings.h"
#include "core/handicap/RaceCard.h"
#include "core/handicap/RaceProgram.h"

namespace korvane {

struct Session;
struct TrackDatabase;
class UserPort;

// Builds the card of one race of the program (1 to raceCount()): loads its dogs, numbers them
// by their place in the race's list, sets the race key and MaxRaceID, computes the five factors
// of every dog from its history below MaxRaceID, rescales speed, weighs the factors into the PR
// with the weights of the race's length class, rescales the PR, sorts, and names the kennels.
// A step that fails is passed over (its cells stay as they were). Any other race number gives
// nullopt and changes nothing. Lets pending events run once, as a rebuild does.
std::optional<RaceCard> LoadGrid1(RaceProgram& program, TrackDatabase& db, UserPort& port,
                                  const HandicapSettings& settings, int race);
// The same on the session's open database, person and settings.
std::optional<RaceCard> LoadGrid1(Session& s, RaceProgram& program, int race);

}  // namespace korvane
