/*
 * Computes the five handicap factors from a dog's history rows and wraps each in a procedure that
 * loads the history itself. The *Factor functions work only on rows already read; each Get* call
 * loads the history again, while ComputeDogFactors loads it once and feeds all five. FactorRules
 * switches the three points where the backtest differs. Errors travel as NumberedError, which the
 * close, class and trouble paths catch and report through UserPort.
 */
#include "core/handicap/HandicapFactors.h"

#include <array>

#include "core/base/NumberedError.h"
#include "core/base/Numbers.h"
#include "core/base/UserPort.h"

namespace korvane {

namespace {

// The average of the values present, as an aggregate over the rows reads it.
template <typename Member>
std::optional<double> average(const DogHistory& history, Member member) {
  // Sums in a whole-number type, so only integral members fit; absent values are skipped. For
  // first calls 2, 4 and one absent, the result is 3.
  std::int64_t sum = 0;
  std::int64_t count = 0;
  for (const DogHistory::Row& row : history.rows) {
    if (const auto& value = row.*member) {
      sum += *value;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  return double(sum) / double(count);
}

// Exact match on the trimmed grade. "Scl", empty and unknown grades give 0, so ClassFactor does
// not count them as scored.
int gradePoints(const std::string& grade, const FactorRules& rules) {
  if (grade == "A" || grade == "S" || grade == "T") return 5;
  if (grade == "AA") return rules.gradeAAEarnsFive ? 5 : 0;
  if (grade == "B") return 4;
  if (grade == "C") return 3;
  if (grade == "D") return 2;
  if (grade == "E" || grade == "J") return 1;
  return 0;
}

std::string numberAndDescription(const NumberedError& e) {
  return std::to_string(e.number()) + "\n" + e.description();
}

// Returns 0 so that the failed factor reads as 0 on the card.
float closeFailed(UserPort& port, const NumberedError& e) {
  port.message(errorBoxText(e, "Function GetCloseAverage"), Icon::Critical);
  return 0;
}

// Two boxes in turn: the number and description, then the procedure name.
float classFailed(UserPort& port, const NumberedError& e) {
  port.message(numberAndDescription(e), Icon::Critical);
  port.message("GetClass Function", Icon::Critical);
  return 0;
}

float troubleFailed(UserPort& port, const NumberedError& e) {
  port.message(numberAndDescription(e), Icon::Critical);
  return 0;
}

}  // namespace

LengthClass lengthClassOf(std::string_view lengthText) {
  // An exact text match: "550 " or "0550" counts as long.
  return lengthText == "550" || lengthText == "545" ? LengthClass::Short : LengthClass::Long;
}

std::string lengthTextOf(std::string_view raceInfo) {
  // Texts of three characters or fewer are returned whole.
  return std::string(raceInfo.size() > 3 ? raceInfo.substr(raceInfo.size() - 3) : raceInfo);
}

std::string TroubleFilter() {
  static constexpr std::array<const char*, 15> kPatterns = {
      "*rowded*", "*bmpd*", "*ump*", "*rwdd*", "*mpeded*", "*inched*", "*locked*", "*lckd*",
      "*ollid*",  "*coll*", "Coll*", "*Bump*", "*Bmpd*",   "*rowd*",   "*rbl*"};
  std::string filter;
  // Each pattern becomes Comments NOT LIKE 'pattern' plus a space, and the terms are joined by
  // AND, so every pattern must be absent. The '*' wildcards stay as written.
  for (const char* pattern : kPatterns) {
    if (!filter.empty()) filter += " AND ";
    filter += "Comments NOT LIKE '";
    filter += pattern;
    filter += "' ";
  }
  return filter;
}

float GetSpeedAdjust(int post, LengthClass lengthClass, const HandicapSettings& settings) {
  if (post < 1 || post > 8) throw NumberedError(9, "Subscript out of range");
  // Short posts use entries 1 to 8 and long posts 9 to 16: post 3 long reads entry 11.
  const std::size_t index = std::size_t(post) + (lengthClass == LengthClass::Long ? 8 : 0);
  const auto value = ToDouble(settings.SpeedAdjustTable[index]);
  if (!value) throw NumberedError(13, "Type mismatch");
  return static_cast<float>(*value);
}

float SpeedFactor(const DogHistory& history, LengthClass lengthClass, int post,
                  const HandicapSettings& settings) {
  const bool isShort = lengthClass == LengthClass::Short;
  float sum = 0;
  int count = 0;
  for (const DogHistory::Row& row : history.rows) {
    // Trouble rows are skipped before they can use up the NumberOfRaces limit.
    if (!settings.UseTroubleRaces && !row.clean) continue;
    if (!row.FinishTime) continue;
    float t = *row.FinishTime;
    // Times outside the distance's range are misread or from the other distance.
    const bool qualifies = isShort ? (t > 25 && t < 36) : (t > 36 && t < 45);
    if (!qualifies) continue;
    // Each past time is first brought to a common post ...
    if (settings.UseSpeedAdjustPP)
      t -= GetSpeedAdjust(row.PostPosition.value_or(0), lengthClass, settings);
    sum += t;
    ++count;
    // Only qualifying rows count toward the limit, unlike in ClassFactor.
    if (count == settings.NumberOfRaces) break;  // a limit of 0 or less is never reached
  }
  if (count == 0) return 40;
  float averageTime = sum / static_cast<float>(count);
  // ... and the average moved to today's post.
  if (settings.UseSpeedAdjustPP) averageTime += GetSpeedAdjust(post, lengthClass, settings);
  return averageTime;
}

float BreakFactor(const DogHistory& history, const FactorRules& rules) {
  // With no first-call positions the average is 8, which scores 0; an average of 3 gives
  // (8-3)/7*100 = 71.43, which rounds to 71.
  double a = average(history, &DogHistory::Row::FirstTurnPosition).value_or(8);
  if (rules.breakAverageToHundredths) a = RoundWhole(a * 100) / 100;
  return static_cast<float>(RoundWhole((8 - a) / 7 * 100));
}

float CloseFactor(const DogHistory& history, const FactorRules& rules) {
  std::optional<double> first = average(history, &DogHistory::Row::FirstTurnPosition);
  std::optional<double> finish = average(history, &DogHistory::Row::FinishPosition);
  if (rules.closeScoredWithoutHistory) {
    // first becomes the break score, not a position. Without history that is 0, so first and
    // finish are both 0, and (0+14)/21*100 rounds to 67.
    if (!first) first = BreakFactor(history, rules);
    if (!finish) finish = first;
  } else if (!first || !finish) {
    return 0;
  }
  // A gain runs from -7 to +7, which spans 33 to 100. A first call of 5 and a finish of 2 give
  // (3+14)/21*100 = 80.95, which rounds to 81.
  const float gained = static_cast<float>(*first) - static_cast<float>(*finish);
  return static_cast<float>(RoundWhole((double(gained) + 14) / 21 * 100));
}

float ClassFactor(const DogHistory& history, const HandicapSettings& settings,
                  const FactorRules& rules) {
  int walked = 0;
  int scored = 0;
  int points = 0;
  for (const DogHistory::Row& row : history.rows) {
    // Every row walked uses up the limit, scored or not.
    if (row.FinishPosition && *row.FinishPosition <= 3) {
      const int p = gradePoints(row.grade, rules);
      if (p > 0) {
        points += p;
        ++scored;
      }
    }
    // A limit of 0 or less is never reached, so every row is walked.
    if (++walked == settings.NumberOfRaces) break;
  }
  if (scored == 0) return 0;
  // Scored rows of 5 and 4 points give 9/2/5*100 = 90.
  return static_cast<float>(RoundWhole(double(points) / scored / 5 * 100));
}

float TroubleFactor(const DogHistory& history) {
  const auto n = static_cast<double>(history.rows.size());
  if (n == 0) return 0;
  double clean = 0;
  for (const DogHistory::Row& row : history.rows) clean += row.clean ? 1 : 0;
  if (clean == 0) return 0;
  // Ten rows with seven clean give 100 - 3/10*100 = 70.
  return static_cast<float>(RoundWhole(100 - (n - clean) / n * 100));
}

float GetAverageTime(Database& db, std::int64_t dogID, std::int64_t maxRaceID,
                     LengthClass lengthClass, int post, const HandicapSettings& settings) {
  // Each Get* procedure reads the history again; ComputeDogFactors reads it once for all five.
  return SpeedFactor(DogHistory::Load(db, dogID, maxRaceID), lengthClass, post, settings);
}

float GetBreakAverage(Database& db, std::int64_t dogID, std::int64_t maxRaceID,
                      const FactorRules& rules) {
  return BreakFactor(DogHistory::Load(db, dogID, maxRaceID), rules);
}

float GetCloseAverage(Database& db, UserPort& port, std::int64_t dogID, std::int64_t maxRaceID,
                      const FactorRules& rules) {
  // Only a NumberedError from the load or from CloseFactor is caught; any other exception reaches
  // the caller.
  try {
    return CloseFactor(DogHistory::Load(db, dogID, maxRaceID), rules);
  } catch (const NumberedError& e) {
    return closeFailed(port, e);
  }
}

float GetClass(Database& db, UserPort& port, std::int64_t dogID, std::int64_t maxRaceID,
               const HandicapSettings& settings, const FactorRules& rules) {
  try {
    return ClassFactor(DogHistory::Load(db, dogID, maxRaceID), settings, rules);
  } catch (const NumberedError& e) {
    return classFailed(port, e);
  }
}

float GetTroubleRating(Database& db, UserPort& port, std::int64_t dogID, std::int64_t maxRaceID) {
  try {
    return TroubleFactor(DogHistory::Load(db, dogID, maxRaceID));
  } catch (const NumberedError& e) {
    return troubleFailed(port, e);
  }
}

DogFactors ComputeDogFactors(Database& db, UserPort& port, std::int64_t dogID,
                             std::int64_t maxRaceID, LengthClass lengthClass, int post,
                             const HandicapSettings& settings, const FactorRules& rules) {
  DogFactors factors;
  DogHistory history;
  try {
    // If the load fails, close, class and trouble get 0, each with its own boxes and in that
    // order, while speed and break stay nullopt.
    history = DogHistory::Load(db, dogID, maxRaceID);
  } catch (const NumberedError& e) {
    factors.closeAverage = closeFailed(port, e);
    factors.classRating = classFailed(port, e);
    factors.troubleRating = troubleFailed(port, e);
    return factors;
  }
  try {
    // A speed adjustment that cannot be read leaves speed nullopt without telling the person.
    factors.speed = SpeedFactor(history, lengthClass, post, settings);
  } catch (const NumberedError&) {
    // The speed cell stays as it was.
  }
  factors.breakAverage = BreakFactor(history, rules);
  factors.closeAverage = CloseFactor(history, rules);
  factors.classRating = ClassFactor(history, settings, rules);
  factors.troubleRating = TroubleFactor(history);
  return factors;
}

}  // namespace korvane
