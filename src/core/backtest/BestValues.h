#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/backtest/BacktestResults.h"
#include "core/handicap/PowerRatings.h"

namespace korvane {

// The six best sets of a run: for Win, Place and Show, the weights that gave the highest
// "% Races Won" and the highest "% ROI", with the value that made them best.
class BestValues {
 public:
  enum Set { kWinPercent, kWinROI, kPlacePercent, kPlaceROI, kShowPercent, kShowROI };
  static constexpr std::size_t kSets = 6;

  struct Best {
    std::array<std::string, 5> weights;  // boxes 0 to 4: Speed, Break, Close, Class, Trouble
    std::string value;                   // box 5: "31.2%", or the start value
    std::int64_t tenths = 0;             // box 5 read as a number, in tenths
    FactorWeights exact;                 // the weights themselves, for scoring them again
    // Whether a completed iteration of this run gave the set: until then the boxes hold only
    // start values (or an earlier run's weights) and show nothing.
    bool found = false;

    friend bool operator==(const Best&, const Best&) = default;
  };

  // Box 5 at the start of a run: "-1" for the percentage sets, "-100000" for the ROI sets.
  // The weights keep what an earlier run left.
  void resetValues();

  // After a completed iteration: each set whose compared cell reads strictly higher than its
  // box 5 takes the iteration's weights and that cell's text. Ties keep the earlier one.
  void RecordBestValues(const BacktestResults& results, const FactorWeights& weights);
  // The same for one set and one iteration's compared value (tenths) and its cell text.
  bool offer(Set set, std::int64_t tenths, const std::string& text, const FactorWeights& weights);

  const Best& operator[](Set set) const { return sets_[set]; }
  const std::array<Best, kSets>& sets() const { return sets_; }

  // The set's bet kind (Win, Place, Show) and whether it compares "% ROI".
  static BacktestKind kindOf(Set set) { return static_cast<BacktestKind>(set / 2); }
  static bool comparesROI(Set set) { return set % 2 == 1; }
  // The compared cell of a results table, as tenths and as its text.
  static std::int64_t comparedTenths(const BacktestResults& results, Set set);
  static std::string comparedText(const BacktestResults& results, Set set);

  friend bool operator==(const BestValues&, const BestValues&) = default;

 private:
  std::array<Best, kSets> sets_;
};

// Column captions of the six sets in the window.
inline constexpr std::array<const char*, BestValues::kSets> kBestSetCaptions = {
    "Best Win %",      "Best Win ROI%", "Best Place %",
    "Best Place ROI%", "Best Show %",   "Best Show ROI%"};

// A weight as the boxes show it.
std::string WeightText(double weight);

}  // namespace korvane
