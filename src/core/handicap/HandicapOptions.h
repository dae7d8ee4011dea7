#pragma once

#include <string>

#include "core/handicap/HandicapFactors.h"

namespace korvane {

struct Session;

// The entries of the main window's Options > Handicapping menu. Each writes its one key to
// section HANDICAP of the track's handicap file; most then reload the settings (which also
// refreshes the menu captions).

enum class WeightFactor { Speed, Break, Close, Class, Trouble };

inline constexpr const char* kNumberOfRacesPrompt =
    "Enter the number of races you would like to use";
inline constexpr const char* kNumberOfRacesMessage = "Number of races must be an integer";
inline constexpr const char* kUseTroubleRacesError = "Error in Use trouble races";
inline constexpr const char* kWeightRefused =
    "The weight must be a number, such as 5 or 10.  It was left as it was.";

// "Number of Races": asks for the count (the box always offers 10). A whole number of 16 bits
// (a fraction rounded, a half to even) is written and the settings reloaded; any other answer,
// a cancelled box included, is told and changes nothing.
void ChangeNumberOfRaces(Session& s);

// "Use Trouble Races", with the check mark's new state: held in memory and written, without a
// reload. A key that could not be written is told; the result is then false.
bool ChangeUseTroubleRaces(Session& s, bool use);

// "Use Schooling Races": held in memory and written; nothing reads it but the check mark.
void ChangeUseSchoolingRaces(Session& s, bool use);

// "Use Speed Adjust for PP": held in memory, written, settings reloaded. Silent on failure.
void ChangeUseSpeedAdjustPP(Session& s, bool use);

// The prompt and key of a weight entry: "Enter your new speed weight", "SPEEDWEIGHT5", ...
std::string WeightPrompt(WeightFactor factor);
std::string WeightKey(WeightFactor factor, LengthClass lengthClass);

// A weight entry: asks with the current weight as the default; a whole number of 16 bits (a
// fraction rounded, a half to even) is written and the settings reloaded. A box cancelled or left
// empty changes nothing and shows nothing; any other answer is refused with kWeightRefused.
void ChangeWeight(Session& s, WeightFactor factor, LengthClass lengthClass);

}  // namespace korvane
