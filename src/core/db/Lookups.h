#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

struct TrackDatabase;
class UserPort;

// The details a chart or program may give about a dog; only those given are written.
struct DogDetails {
  std::optional<std::string> color;
  std::optional<std::string> sex;
  std::optional<std::string> birthDate;
  std::optional<std::string> sire;
  std::optional<std::string> dam;
  std::optional<std::int64_t> kennelID;
};

// Removes every apostrophe: names are stored and matched without them.
void removeApostrophes(std::string& text);

// Finds the dog by name (without regard to case) or adds it, writes the details given, and
// returns its DogID. The caller's name loses its apostrophes. Returns 0 when a failure kept
// the identity from being read (after telling the person, except for 3021 and 3022).
std::int64_t GetDogID(TrackDatabase& db, UserPort& port, std::string& name,
                      DogDetails details = {});
// Finds the kennel by name or adds it. Failures reach the caller.
std::int64_t GetKennelID(TrackDatabase& db, std::string& name);
// The kennel's name, or empty when there is no such kennel.
std::string GetKennelName(TrackDatabase& db, std::int64_t kennelID);
// The race's RaceID; 999999 when it is not stored.
std::int64_t GetRaceID(TrackDatabase& db, UserPort& port, const std::string& date, int raceNumber,
                       const std::string& timeOfDay);
// The race's date text; "?" when it is not stored.
std::string GetDate(TrackDatabase& db, UserPort& port, std::int64_t raceID);
// The race's grade, trimmed; "Scl" when it is not stored.
std::string GetGrade(TrackDatabase& db, UserPort& port, std::int64_t raceID);
// The race's length as text; empty when it is not stored.
std::string GetLength(TrackDatabase& db, std::int64_t raceID);

inline constexpr std::int64_t kRaceNotStored = 999999;

}  // namespace korvane
