/*
 * Holds the fixed table of custom exotic patterns and, for a pattern text, gives its entry, its
 * cost and whether a finish wins it. FindCustomPattern returns pointers into the function-local
 * static table, so they stay valid for the whole program. PatternWon tests the legs against the
 * finish place by place.
 */
#include "core/backtest/CustomPattern.h"

#include <algorithm>

namespace korvane {

const std::array<CustomPattern, 11>& CustomPatterns() {
  static constexpr std::array<CustomPattern, 11> kPatterns = {{
      {"12/12", 4, kPayPerf, {"12", "12"}},
      {"12/123", 8, kPayPerf, {"12", "123"}},
      {"12/1234", 12, kPayPerf, {"12", "1234"}},
      {"12/123/ALL", 24, kPayTriHalf, {"12", "123", "ALL"}},
      {"12/12/ALL", 12, kPayTriHalf, {"12", "12", "ALL"}},
      {"1/23/234", 4, kPayTriHalf, {"1", "23", "234"}},
      {"123/123/12345", 18, kPayTriHalf, {"123", "123", "12345"}},
      {"12345/12345/12345", 60, kPayTriHalf, {"12345", "12345", "12345"}},
      {"123/123/12345/12345", 36, kPaySuperHalf, {"123", "123", "12345", "12345"}},
      {"1/23/234/2345", 8, kPaySuperHalf, {"1", "23", "234", "2345"}},
      {"12/12/3456/3456", 24, kPaySuperHalf, {"12", "12", "3456", "3456"}},
  }};
  return kPatterns;
}

const CustomPattern* FindCustomPattern(std::string_view text) {
  const auto& patterns = CustomPatterns();
  const auto it = std::find_if(patterns.begin(), patterns.end(),
                               [text](const CustomPattern& p) { return p.text == text; });
  // Only an exact text match counts; nothing is trimmed or case-folded.
  return it == patterns.end() ? nullptr : &*it;
}

int CustomBetCost(std::string_view text) {
  const CustomPattern* pattern = FindCustomPattern(text);
  return pattern ? pattern->cost : 10;
}

bool PatternWon(const CustomPattern& pattern, const FinishOrder& finish, const PickList& picks) {
  for (std::size_t place = 0; place < pattern.legs.size(); ++place) {
    const std::string_view leg = pattern.legs[place];
    // ALL and empty legs put no condition on their place.
    if (leg.empty() || leg == "ALL") continue;
    const bool filled = std::any_of(leg.begin(), leg.end(), [&](char pick) {
      // Digits are 1-based picks. For 1/23/234 the winner must be the top pick, second place pick
      // 2 or 3, and third place pick 2, 3 or 4.
      return finish[place] == picks.post[static_cast<std::size_t>(pick - '1')];
    });
    if (!filled) return false;
  }
  return true;
}

}  // namespace korvane
