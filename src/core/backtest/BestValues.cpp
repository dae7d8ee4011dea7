/*
 * Keeps, for each of the six sets, the weights of the best iteration so far. Each set reads its
 * compared cell as tenths for the comparison and as text for box 5. offer takes a value only when
 * it is strictly higher than the set's current tenths.
 */
#include "core/backtest/BestValues.h"

#include "core/base/Numbers.h"

namespace korvane {

std::string WeightText(double weight) {
  return ShortestText15(weight);
}

void BestValues::resetValues() {
  for (std::size_t s = 0; s < kSets; ++s) {
    const bool roi = comparesROI(static_cast<Set>(s));
    // The start tenths -10 and -1,000,000 match the "-1" and "-100000" texts. They lie below any
    // percentage won and below the -100% ROI that a stake with nothing returned gives.
    sets_[s].value = roi ? "-100000" : "-1";
    sets_[s].tenths = roi ? -1'000'000 : -10;
    sets_[s].found = false;
  }
}

std::int64_t BestValues::comparedTenths(const BacktestResults& results, Set set) {
  return comparesROI(set) ? results.roiTenths(kindOf(set)) : results.percentWonTenths(kindOf(set));
}

std::string BestValues::comparedText(const BacktestResults& results, Set set) {
  return results.cell(
      comparesROI(set) ? BacktestResults::kPercentROI : BacktestResults::kPercentWon, kindOf(set));
}

bool BestValues::offer(Set set, std::int64_t tenths, const std::string& text,
                       const FactorWeights& w) {
  Best& best = sets_[set];
  if (tenths <= best.tenths) return false;
  best.weights = {WeightText(w.speed), WeightText(w.breakAverage), WeightText(w.closeAverage),
                  WeightText(w.classRating), WeightText(w.troubleRating)};
  best.exact = w;
  best.value = text;
  best.tenths = tenths;
  best.found = true;
  return true;
}

void BestValues::RecordBestValues(const BacktestResults& results, const FactorWeights& w) {
  for (std::size_t s = 0; s < kSets; ++s) {
    const auto set = static_cast<Set>(s);
    const std::int64_t value = comparedTenths(results, set);
    // The check before offer spares building the cell text when nothing would change; offer checks
    // again itself.
    if (value > sets_[s].tenths) offer(set, value, comparedText(results, set), w);
  }
}

}  // namespace korvane
