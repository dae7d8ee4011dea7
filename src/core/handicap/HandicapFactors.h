#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/HandicapSettings.h"
#include "core/handicap/DogHistory.h"

namespace korvane {

class Database;
class UserPort;

// 545 and 550 yard races are short; every other length is long. Settings keys and weights of
// the short class end in 5, those of the long class in 6.
enum class LengthClass { Short, Long };

// "550" or "545" is short, any other text long.
LengthClass lengthClassOf(std::string_view lengthText);
// The length text of a race information text: its last three characters.
std::string lengthTextOf(std::string_view raceInfo);

// Where the backtest's replay computes a factor differently from the race card. Everything
// else (the rows below the bound, the settings, the trouble filter) is shared.
struct FactorRules {
  // Break: the average first-call position is taken to the nearest hundredth first.
  bool breakAverageToHundredths = false;
  // Close without history: scored from the break score (67) instead of 0.
  bool closeScoredWithoutHistory = false;
  // Class: grade "AA" earns 5 points like "A"; without this it earns nothing.
  bool gradeAAEarnsFive = true;

  static constexpr FactorRules raceCard() { return {}; }
  static constexpr FactorRules backtest() { return {true, true, false}; }
};

// The condition a history row without trouble comments meets, in the program's query dialect:
// "Comments NOT LIKE '*rowded*'  AND Comments NOT LIKE '*bmpd*' ..." (a null comment fails it).
std::string TroubleFilter();

// The speed adjustment of a post (1 to 8) for the class, from SpeedAdjustTable. Throws
// NumberedError for a post outside 1 to 8 or an entry that is not a number.
float GetSpeedAdjust(int post, LengthClass lengthClass, const HandicapSettings& settings);

// The five factors from a dog's history (rows below the bound, newest first).
// Speed: average finish time in seconds of the newest NumberOfRaces races at the class's
// distance (without trouble races unless UseTroubleRaces), brought to today's post when
// UseSpeedAdjustPP; 40 when no race qualifies. Throws when a speed adjustment is unreadable.
float SpeedFactor(const DogHistory& history, LengthClass lengthClass, int post,
                  const HandicapSettings& settings);
// Break: 100 when always first at the first call, 0 when always eighth (or no history).
float BreakFactor(const DogHistory& history, const FactorRules& rules = {});
// Close: places gained from the first call to the finish, 33 to 100 (0 without history).
float CloseFactor(const DogHistory& history, const FactorRules& rules = {});
// Class: the grades of the top-three finishes among the newest NumberOfRaces races.
float ClassFactor(const DogHistory& history, const HandicapSettings& settings,
                  const FactorRules& rules = {});
// Trouble: the percentage of races without trouble comments (0 without history).
float TroubleFactor(const DogHistory& history);

// The factor procedures by their names, each on the rows of the dog below maxRaceID, each
// with its own failure behaviour: GetAverageTime and GetBreakAverage let a failure reach the
// caller; the other three tell the person and give 0.
float GetAverageTime(Database& db, std::int64_t dogID, std::int64_t maxRaceID,
                     LengthClass lengthClass, int post, const HandicapSettings& settings);
float GetBreakAverage(Database& db, std::int64_t dogID, std::int64_t maxRaceID,
                      const FactorRules& rules = {});
float GetCloseAverage(Database& db, UserPort& port, std::int64_t dogID, std::int64_t maxRaceID,
                      const FactorRules& rules = {});
float GetClass(Database& db, UserPort& port, std::int64_t dogID, std::int64_t maxRaceID,
               const HandicapSettings& settings, const FactorRules& rules = {});
float GetTroubleRating(Database& db, UserPort& port, std::int64_t dogID, std::int64_t maxRaceID);

// All five for one dog from one read of its history, with the same failure behaviours: a
// factor that failed without a value is nullopt (its card cell stays as it was).
struct DogFactors {
  std::optional<float> speed;
  std::optional<float> breakAverage;
  std::optional<float> closeAverage;
  std::optional<float> classRating;
  std::optional<float> troubleRating;
};
DogFactors ComputeDogFactors(Database& db, UserPort& port, std::int64_t dogID,
                             std::int64_t maxRaceID, LengthClass lengthClass, int post,
                             const HandicapSettings& settings, const FactorRules& rules = {});

}  // namespace korvane
