#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/backtest/BetRules.h"
#include "core/backtest/CustomPattern.h"
#include "core/base/HandicapSettings.h"
#include "core/handicap/PowerRatings.h"

namespace korvane {

// The five factors a sweep varies, in its loop order (Speed outermost, Trouble innermost).
inline constexpr std::size_t kSweepFactors = 5;
inline constexpr std::array<const char*, kSweepFactors> kSweepFactorNames = {
    "Speed", "Break", "Close", "Class", "Trouble"};

// The values one factor's weight takes: Minimum, then Minimum + Step, Minimum + 2 x Step (by
// repeated addition) while the value stays <= Maximum (>= Maximum for a negative Step).
struct WeightRange {
  double minimum = 0;
  double maximum = 0;
  double step = 1;

  std::vector<double> values() const;
};

// The boxes of one factor's row, as typed.
struct FactorBoxes {
  std::string minimum, maximum, step;
};

// Every run parameter as the backtest window holds it, with the window's defaults.
struct BacktestForm {
  std::string from, to;  // RaceIDs; the window sets them from the database
  std::array<FactorBoxes, kSweepFactors> factors = {
      {{"20", "40", "5"}, {"5", "10", "5"}, {"5", "10", "5"}, {"5", "10", "5"}, {"5", "5", "5"}}};
  bool sweep = false;  // the five factor check boxes, kept all ticked or all clear
  SelectiveBetForm bets;
  std::string customPattern{kDefaultCustomPattern};
  // Beyond the sweep itself: fit on the earlier races, score the best sets on the later ones.
  bool outOfSample = false;
  std::string outOfSamplePercent = "30";  // the later share of the race range, in percent
};

// The parameters read and checked, ready to run.
struct BacktestParameters {
  std::int64_t from = 0, to = 0;
  bool sweep = false;
  // The weights each factor takes: the range's values in a sweep, the settings' 545/550-yard
  // weight in a single pass.
  std::array<std::vector<double>, kSweepFactors> weights;
  BetRules rules;
  std::string customPattern;
  // Out of sample: the races from holdoutFrom to `to` are kept out of the sweep and scored
  // with the best sets afterwards.
  std::optional<std::int64_t> holdoutFrom;

  // The races every iteration replays.
  std::int64_t sweepTo() const { return holdoutFrom ? *holdoutFrom - 1 : to; }
  std::int64_t sweepRaces() const { return sweepTo() - from + 1; }
  std::int64_t holdoutRaces() const { return holdoutFrom ? to - *holdoutFrom + 1 : 0; }
  // Every combination of the weight lists.
  std::int64_t combinations() const;
  // The weights of combination `index`, Trouble changing fastest.
  FactorWeights combination(std::int64_t index) const;
};

// Reads the form: the RaceIDs always, the factor rows only in a sweep. A From after the To, a
// box that holds no number, a Step of 0 and a Step whose sign leads away from the Maximum (a loop
// that would never end) are refused with a message that names the box.
std::expected<BacktestParameters, std::string> ReadBacktestParameters(
    const BacktestForm& form, const HandicapSettings& settings);

// The number of iterations announced before a run: starting from 1, each factor with a
// positive Step multiplies it by (Maximum - Minimum) / Step + 1, rounded (halves to even)
// after each multiplication; in a single pass, and for a Step that is not positive, 1.
double IterationEstimate(const BacktestForm& form);

// "There will be 40 iterations across 1001 races.  Continue?"
std::string IterationQuestion(const BacktestForm& form, const BacktestParameters& parameters);

}  // namespace korvane
