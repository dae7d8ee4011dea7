/*
 * Compares two backtest outcomes with non-fatal expectations, so one call reports every mismatch:
 * each results cell by row and column, then the weights and value of each best set tagged with its
 * caption, then the holdout values.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/backtest/BacktestOutcome.h"

namespace korvane::testing {

// Two runs that must agree: every results cell, every best set, the out-of-sample figures.
inline void expectSameOutcome(const BacktestOutcome& got, const BacktestOutcome& want) {
  const auto gotCells = got.results.cells();
  const auto wantCells = want.results.cells();
  // The loops run over got's rows and columns and index want the same way, so want's table must be
  // at least as large.
  for (std::size_t r = 0; r < gotCells.size(); ++r)
    for (std::size_t c = 0; c < gotCells[r].size(); ++c)
      EXPECT_EQ(gotCells[r][c], wantCells[r][c]) << "row " << r << ", column " << c;
  // Each index from 0 to kSets is cast to the Set enum so both outcomes can be looked up by the
  // same set.
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    const auto set = static_cast<BestValues::Set>(s);
    EXPECT_EQ(got.best[set].weights, want.best[set].weights) << kBestSetCaptions[s];
    EXPECT_EQ(got.best[set].value, want.best[set].value) << kBestSetCaptions[s];
  }
  EXPECT_EQ(got.holdoutValues, want.holdoutValues);
}

}  // namespace korvane::testing
