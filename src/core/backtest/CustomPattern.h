#pragma once

#include <array>
#include <string_view>

#include "core/backtest/BacktestKinds.h"
#include "core/backtest/RaceFacts.h"

namespace korvane {

// An exotic ticket of the custom kind: leg by leg, the pick numbers (1 = top pick) that may
// fill that finishing place; "ALL" takes any dog.
struct CustomPattern {
  std::string_view text;
  int cost;  // dollars: $2 a combination for two places, $1 for three and four
  PayoffIndex payoff;
  std::array<std::string_view, 4> legs;
};

// The eleven patterns in the order the window lists them.
const std::array<CustomPattern, 11>& CustomPatterns();

// The pattern written exactly so; nullptr for any other text.
const CustomPattern* FindCustomPattern(std::string_view text);

// The pattern's cost; a text that matches none costs 10.
int CustomBetCost(std::string_view text);

// Whether the finish fills every leg from its picks.
bool PatternWon(const CustomPattern& pattern, const FinishOrder& finish, const PickList& picks);

inline constexpr std::string_view kDefaultCustomPattern = "123/123/12345";

}  // namespace korvane
