#pragma once

#include <cstddef>

#include "core/base/HandicapSettings.h"
#include "core/handicap/HandicapFactors.h"
#include "core/handicap/RaceCard.h"

namespace korvane {

// The five weights the power rating combines the factors with.
struct FactorWeights {
  double speed = 0, breakAverage = 0, closeAverage = 0, classRating = 0, troubleRating = 0;

  friend bool operator==(const FactorWeights&, const FactorWeights&) = default;
};

// The race card's weights: those ending in 5 for the short class, in 6 for the long one.
FactorWeights weightsFor(const HandicapSettings& settings, LengthClass lengthClass);

// Rescales one column over rows first to last: the best value becomes 100, the worst 0 ("##0").
// Leaves the column as it is when all values are equal or a cell is not a number, and zeroes it
// when more than three rows end at 0 (the column then tells the dogs apart no more).
void NormalizeColumn(RaceCard& card, std::size_t column, bool higherIsBetter,
                     std::size_t first = 1);

// PR = the weighted sum of columns 2 to 6, in every dog's row; a row whose factors are not all
// numbers keeps its PR cell as it is.
void ComputePowerRatings(RaceCard& card, const FactorWeights& weights);

// Orders the dogs by PR, highest first; equal ratings keep their order, and a PR that is not a
// number goes last.
void SortByPowerRating(RaceCard& card);

}  // namespace korvane
