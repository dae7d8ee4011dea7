// The reality check against cases whose answer is known: copies of one set change nothing,
// sets without an edge give p-values spread evenly over (0, 1), a clear edge gives a small one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/backtest/RealityCheck.h"

namespace korvane::testing {
namespace {

// $2 win bets on a field where a winner pays $10: one win in five is break-even.
std::vector<double> returns(std::mt19937_64& random, std::size_t races, double winShare) {
  std::vector<double> net(races);
  std::bernoulli_distribution wins(winShare);
  for (double& n : net) n = wins(random) ? 8.0 : -2.0;
  return net;
}

const std::vector<double> kStakes(std::size_t races) {
  return std::vector<double>(races, 2.0);
}

TEST(RealityCheck, SetsThatAreAllTheSameGiveThePValueOfTheOneSet) {
  std::mt19937_64 random(7);
  const std::vector<double> net = returns(random, 300, 0.22);
  const std::vector<double> stakes = kStakes(300);
  RealityCheck one(300);
  one.addSet(0, net, stakes);
  one.run(400);
  for (std::size_t copies : {2u, 5u, 40u}) {
    RealityCheck many(300);
    for (std::size_t k = 0; k < copies; ++k) many.addSet(0, net, stakes);
    many.run(400);
    EXPECT_EQ(many.pValue(0, copies - 1), one.pValue(0, 0)) << copies << " copies";
  }
  EXPECT_GT(one.pValue(0, 0), 0);
  EXPECT_LT(one.pValue(0, 0), 1);
}

TEST(RealityCheck, TheSameOnAnyNumberOfThreadsAndFromTheSameSeed) {
  std::mt19937_64 random(11);
  RealityCheck a(200), b(200);
  for (int k = 0; k < 6; ++k) {
    const std::vector<double> net = returns(random, 200, 0.2);
    a.addSet(0, net, kStakes(200));
    b.addSet(0, net, kStakes(200));
  }
  a.run(200, 10, 5, 1);
  b.run(200, 10, 5, 3);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(a.pValue(0, k), b.pValue(0, k));
}

TEST(RealityCheck, AClearEdgeIsNoLuckAndAClearLossIsNothingElse) {
  std::mt19937_64 random(3);
  RealityCheck check(500);
  // Groups are checked apart: the strong set of one does not weigh on the other.
  check.addSet(0, returns(random, 500, 0.40), kStakes(500));  // ROI near +100%
  check.addSet(0, returns(random, 500, 0.20), kStakes(500));
  const std::size_t losing = check.addSet(1, returns(random, 500, 0.08), kStakes(500));
  check.run(500);
  EXPECT_LT(check.pValue(0, 0), 0.01);
  EXPECT_GT(check.pValue(1, losing), 0.9);
}

TEST(StationaryCounts, DrawAsManyRacesAsThereAreAndKeepNeighboursTogether) {
  // Of the races drawn, the share whose next race is drawn too: about 63% when every draw
  // starts afresh (mean block 1); most of them in blocks of ten; all in one endless block.
  const auto together = [](double meanBlock) {
    std::uint64_t state = 1;
    std::vector<std::uint16_t> counts;
    double drawn = 0, followed = 0;
    for (int b = 0; b < 100; ++b) {
      StationaryCounts(state, 1000, meanBlock, counts);
      std::size_t total = 0;
      for (auto c : counts) total += c;
      EXPECT_EQ(total, 1000u);
      for (std::size_t t = 0; t + 1 < counts.size(); ++t)
        if (counts[t] > 0) {
          ++drawn;
          if (counts[t + 1] > 0) ++followed;
        }
    }
    return followed / drawn;
  };
  EXPECT_NEAR(together(1), 0.632, 0.03);
  EXPECT_GT(together(10), 0.85);
  EXPECT_EQ(together(1e12), 1.0);
}

// Sets without an edge: each set's races drawn at random from one pool of race returns that
// breaks even. Over many sweeps the p-value of the best set is then spread evenly over (0, 1):
// its distribution keeps within 0.12 of the uniform one (Kolmogorov distance; 300 sweeps put
// the sampling part of it near 0.08 at the 95% level).
TEST(RealityCheck, SetsWithoutAnEdgeGivePValuesSpreadEvenly) {
  std::vector<double> pool(100, -2.0);
  for (std::size_t i = 0; i < 20; ++i) pool[i * 5] = 8.0;  // 20 wins at $10 in 100: ROI 0
  std::mt19937_64 random(2024);
  const std::size_t races = 400, sets = 4, sweeps = 300;
  std::vector<double> ps;
  for (std::size_t s = 0; s < sweeps; ++s) {
    RealityCheck check(races);
    std::size_t best = 0;
    double bestFigure = -1e9;
    for (std::size_t k = 0; k < sets; ++k) {
      std::vector<double> net(races);
      for (double& n : net) n = pool[random() % pool.size()];
      const std::size_t index = check.addSet(0, net, kStakes(races));
      if (check.figure(0, index) > bestFigure) {
        bestFigure = check.figure(0, index);
        best = index;
      }
    }
    check.run(200, 10, 1000 + s);
    ps.push_back(check.pValue(0, best));
  }
  std::sort(ps.begin(), ps.end());
  double distance = 0;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const double n = static_cast<double>(ps.size());
    distance = std::max({distance, std::abs(ps[i] - static_cast<double>(i) / n),
                         std::abs(ps[i] - static_cast<double>(i + 1) / n)});
  }
  EXPECT_LT(distance, 0.12);
}

}  // namespace
}  // namespace korvane::testing
