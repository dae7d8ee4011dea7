#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/backtest/BacktestResults.h"
#include "core/backtest/BestValues.h"

namespace korvane {

// Up to this many sets a sweep works out the "Luck p" of its best sets.
inline constexpr std::int64_t kLuckSetsLimit = 2000;
// The kinds whose bets the luck figures need kept: Win, Place and Show.
inline constexpr unsigned kLuckKinds = 0b111;

// The net return and the stake of the Win, Place and Show bets of one weight set, race by race
// over the races counted (0 where a race was not bet).
struct ReturnSeries {
  std::array<std::vector<float>, 3> net, stake;
};

// From a table that kept its Win, Place and Show bets.
ReturnSeries ReturnSeriesOf(const BacktestResults& table);

// The "Luck p" of each best set: the reality check over the ROI of its kind among every set
// swept (series[c] is combination c), at the set's own ROI. bestIndex names each best set's
// combination (nullopt: no set).
std::array<std::optional<double>, BestValues::kSets> LuckOfBestSets(
    const std::vector<ReturnSeries>& series,
    const std::array<std::optional<std::int64_t>, BestValues::kSets>& bestIndex,
    unsigned threads = 2);

// "0.412"; "<0.001" when no resample reached it.
std::string LuckText(double p);

}  // namespace korvane
