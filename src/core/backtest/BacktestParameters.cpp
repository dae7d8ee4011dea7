/*
 * Turns the backtest form's text boxes into BacktestParameters, returning the first problem as the
 * message shown to the user. Each factor's Minimum, Maximum and Step are checked and expanded into
 * its list of weights; without a sweep, the settings' weights are the only values. combination
 * maps an index onto one weight per factor, and IterationEstimate and IterationQuestion give the
 * count the user confirms before a run.
 */
#include "core/backtest/BacktestParameters.h"

#include <cmath>

#include "core/base/Numbers.h"

namespace korvane {

namespace {

// A factor with more values than this is a Step too small to be meant.
constexpr std::size_t kMostValues = 1'000'000;

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::expected<double, std::string> number(const std::string& text, const std::string& box) {
  if (const auto value = ToDouble(text)) return *value;
  return std::unexpected("The " + box + " box does not hold a number: " + quoted(text) + ".");
}

std::expected<std::int64_t, std::string> raceID(const std::string& text, const std::string& box) {
  const auto value = ToDouble(text);
  // Only whole numbers up to 1e15 in size pass, so the cast to int64 is exact: 12.5 and 2e15 are
  // refused.
  if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e15)
    return std::unexpected("The " + box + " box does not hold a whole number: " + quoted(text) +
                           ".");
  return static_cast<std::int64_t>(*value);
}

std::expected<WeightRange, std::string> readRange(const FactorBoxes& boxes,
                                                  const std::string& factor) {
  const auto minimum = number(boxes.minimum, factor + " Minimum");
  if (!minimum) return std::unexpected(minimum.error());
  const auto maximum = number(boxes.maximum, factor + " Maximum");
  if (!maximum) return std::unexpected(maximum.error());
  const auto step = number(boxes.step, factor + " Step");
  if (!step) return std::unexpected(step.error());
  const WeightRange range{*minimum, *maximum, *step};
  // Checked before the direction test and the count, because the count divides by the step.
  if (range.step == 0)
    return std::unexpected("The " + factor + " Step is 0: the " + factor +
                           " weight would never get from its Minimum to its Maximum.  Enter a "
                           "Step other than 0.");
  // Minimum 1, Maximum 5 and Step -1 are refused; when Minimum equals Maximum, either sign passes
  // and gives one value.
  const bool away = (range.step < 0 && range.minimum < range.maximum) ||
                    (range.step > 0 && range.minimum > range.maximum);
  if (away)
    return std::unexpected("The " + factor + " Step of " + ShortestText15(range.step) +
                           " leads away from the " + factor + " Maximum of " +
                           ShortestText15(range.maximum) + ", starting from " +
                           ShortestText15(range.minimum) +
                           ": the weight would never reach it.  Use a positive Step when the "
                           "Minimum is below the Maximum, and a negative one when it is above.");
  // The second test catches a step too small to change the sum: Minimum and Maximum both 1e20 with
  // Step 1 give a quotient of 0, yet adding the step leaves 1e20, which values() would repeat up
  // to its cap.
  if (std::fabs((range.maximum - range.minimum) / range.step) >= double(kMostValues) ||
      range.minimum + range.step == range.minimum)
    return std::unexpected("The " + factor + " Step of " + ShortestText15(range.step) +
                           " gives the " + factor +
                           " weight more than a million values.  Enter a larger Step.");
  return range;
}

std::expected<std::int64_t, std::string> holdoutFrom(const BacktestForm& form, std::int64_t from,
                                                     std::int64_t to) {
  const auto percent = ToDouble(form.outOfSamplePercent);
  if (!percent || *percent <= 0 || *percent >= 100)
    return std::unexpected("The out-of-sample share must be a number above 0 and below 100: " +
                           quoted(form.outOfSamplePercent) + ".");
  const std::int64_t races = to - from + 1;
  // A range of 1 to 100 at 25 percent holds out 25 races, so the sweep covers 1 to 75 and the
  // holdout starts at 76.
  const auto held = static_cast<std::int64_t>(std::llround(double(races) * *percent / 100));
  // At least one race must lie on each side: 2 races at 10 percent round to 0 held out and are
  // refused.
  if (races < 2 || held < 1 || held >= races)
    return std::unexpected("The race range from " + std::to_string(from) + " to " +
                           std::to_string(to) +
                           " is too short to keep races out of the sweep for scoring.");
  return to - held + 1;
}

}  // namespace

std::vector<double> WeightRange::values() const {
  std::vector<double> out;
  // A Step that cannot end the loop is refused before a run; here it stops at the cap.
  for (double w = minimum; step >= 0 ? w <= maximum : w >= maximum; w += step) {
    out.push_back(w);
    // The list can reach kMostValues + 1 values before the loop stops.
    if (out.size() > kMostValues) break;
  }
  return out;
}

std::int64_t BacktestParameters::combinations() const {
  std::int64_t n = 1;
  // With no sweep, each list holds one weight and the product is 1; for a sweep, the cap in
  // ReadBacktestParameters keeps the product within int64.
  for (const auto& list : weights) n *= static_cast<std::int64_t>(list.size());
  return n;
}

FactorWeights BacktestParameters::combination(std::int64_t index) const {
  std::array<double, kSweepFactors> w{};
  // Mixed-radix decoding in which the last factor varies fastest: with list sizes 2, 3, 2, 2, 2,
  // index 5 picks positions 0, 0, 1, 0, 1. The index must lie between 0 and combinations() - 1.
  for (std::size_t f = kSweepFactors; f-- > 0;) {
    const auto size = static_cast<std::int64_t>(weights[f].size());
    w[f] = weights[f][static_cast<std::size_t>(index % size)];
    index /= size;
  }
  return {w[0], w[1], w[2], w[3], w[4]};
}

std::expected<BacktestParameters, std::string> ReadBacktestParameters(
    const BacktestForm& form, const HandicapSettings& settings) {
  BacktestParameters p;
  const auto from = raceID(form.from, "RaceID From");
  if (!from) return std::unexpected(from.error());
  const auto to = raceID(form.to, "RaceID To");
  if (!to) return std::unexpected(to.error());
  p.from = *from;
  p.to = *to;
  if (p.from > p.to)
    return std::unexpected("RaceID From (" + std::to_string(p.from) + ") is after RaceID To (" +
                           std::to_string(p.to) + "): no race lies between them.");
  p.sweep = form.sweep;
  if (p.sweep) {
    std::int64_t combinations = 1;
    for (std::size_t f = 0; f < kSweepFactors; ++f) {
      const auto range = readRange(form.factors[f], kSweepFactorNames[f]);
      if (!range) return std::unexpected(range.error());
      p.weights[f] = range->values();
      combinations *= static_cast<std::int64_t>(p.weights[f].size());
      // Checked after each factor, so the running product stops well before int64 overflows: 2^40
      // times about a million values is still below the int64 limit.
      if (combinations > (std::int64_t{1} << 40))
        return std::unexpected(
            "The weight ranges give more combinations than any run can "
            "finish.  Narrow them or enlarge their Steps.");
    }
  } else {
    // Each factor's list holds the single weight from the settings, so combinations() is 1.
    p.weights = {{{settings.SpeedWeight5},
                  {settings.BreakWeight5},
                  {settings.CloseWeight5},
                  {settings.ClassWeight5},
                  {settings.TroubleWeight5}}};
  }
  if (form.outOfSample) {
    const auto holdout = holdoutFrom(form, p.from, p.to);
    if (!holdout) return std::unexpected(holdout.error());
    p.holdoutFrom = *holdout;
  }
  p.rules = ReadBetRules(form.bets);
  p.customPattern = form.customPattern;
  return p;
}

double IterationEstimate(const BacktestForm& form) {
  double c = 1;
  if (!form.sweep) return c;
  for (const FactorBoxes& boxes : form.factors) {
    const auto minimum = ToDouble(boxes.minimum);
    const auto maximum = ToDouble(boxes.maximum);
    const auto step = ToDouble(boxes.step);
    // Each factor multiplies in (Maximum - Minimum) / Step + 1, rounded: 0 to 1 by 0.25 gives 5.
    // Boxes that do not parse or that have a Step not above 0 count as 1.
    if (!minimum || !maximum || !step || *step <= 0) continue;
    c = std::nearbyint(c * ((*maximum - *minimum) / *step + 1));
  }
  return c;
}

std::string IterationQuestion(const BacktestForm& form, const BacktestParameters& p) {
  const std::string iterations = FormatFixed(IterationEstimate(form), 0);
  if (!p.holdoutFrom)
    return "There will be " + iterations + " iterations across " +
           std::to_string(p.to - p.from + 1) + " races.  Continue?";
  return "There will be " + iterations + " iterations across " + std::to_string(p.sweepRaces()) +
         " races, and the best sets will be scored on the " + std::to_string(p.holdoutRaces()) +
         " races after them.  Continue?";
}

}  // namespace korvane
