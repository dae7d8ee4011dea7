// The tote board's typed figures: what is taken and what is refused.
#include <gtest/gtest.h>

#include "core/tote/ToteSettings.h"

namespace korvane {
namespace {

// The fraction is cut off rather than rounded up, so "18.5" still reads as 18; a hundred or more,
// negatives, letters and empty text give no value.
TEST(ToteSettings, TakeoutIsAWholePercentBelowAHundred) {
  const struct {
    const char* typed;
    std::optional<std::int16_t> takeout;
  } cases[] = {
      {"16", 16},  {"0", 0},    {"99", 99}, {"18.4", 18}, {"18.5", 18},
      {"100", {}}, {"150", {}}, {"-1", {}}, {"abc", {}},  {"", {}},
  };
  // Each failure is labelled with the typed text, so a broken row names itself.
  for (const auto& c : cases) EXPECT_EQ(ReadTakeout(c.typed), c.takeout) << c.typed;
}

// Both ends, 0 and 100, are taken and fractions are kept, so "2.5" reads as 2.5.
TEST(ToteSettings, LateMoneyAndEdgeFiguresRunFromZeroToAHundred) {
  const struct {
    const char* typed;
    std::optional<double> figure;
  } cases[] = {
      {"3", 3},   {"0", 0},      {"100", 100}, {"2.5", 2.5},
      {"-4", {}}, {"100.5", {}}, {"x", {}},    {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadToteFigure(c.typed), c.figure) << c.typed;
}

}  // namespace
}  // namespace korvane
