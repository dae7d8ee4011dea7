/*
 * Works out the skill-against-luck figures of a list of bets and their cell texts. A/E compares
 * wins with the crowd's expected wins. The ROI interval comes from a bootstrap over the bets with
 * a fixed seed, using ResampleDraws and DrawBelow, so the same bets always give the same ends.
 */
#include "core/backtest/SkillFigures.h"

#include <algorithm>
#include <random>
#include <vector>

#include "core/base/Numbers.h"

namespace korvane {

namespace {}  // namespace

std::string RoiText(double percent) {
  return FormatFixed(percent, 1) + "%";
}

// A bet with a negative expected is left out of both sums, even when it won. Expected chances of
// 0.25 and 0.5 with one win give 1/0.75 ≈ 1.33.
std::optional<double> ActualOverExpected(std::span<const RaceBet> bets) {
  double expected = 0;
  double actual = 0;
  for (const RaceBet& bet : bets) {
    if (bet.expected < 0) continue;
    expected += bet.expected;
    if (bet.won) actual += 1;
  }
  if (expected <= 0) return std::nullopt;
  return actual / expected;
}

// Each resample draws bets.size() bets with replacement, and its ROI is returned over staked less
// 1, in percent.
std::optional<std::pair<double, double>> RoiInterval(std::span<const RaceBet> bets, int resamples,
                                                     std::uint64_t seed) {
  double staked = 0;
  for (const RaceBet& bet : bets) staked += bet.stake;
  if (bets.empty() || staked <= 0 || resamples <= 0) return std::nullopt;
  ResampleDraws random{seed};
  std::vector<double> rois;
  rois.reserve(static_cast<std::size_t>(resamples));
  for (int b = 0; b < resamples; ++b) {
    double stake = 0;
    double returned = 0;
    for (std::size_t i = 0; i < bets.size(); ++i) {
      const RaceBet& bet = bets[DrawBelow(random(), bets.size())];
      stake += bet.stake;
      returned += static_cast<double>(bet.returnCents) / 100;
    }
    // A resample of races that staked nothing has no ROI; it counts as breaking even.
    rois.push_back(stake > 0 ? (returned / stake - 1) * 100 : 0);
  }
  std::sort(rois.begin(), rois.end());
  const auto at = [&rois](double share) {
    // The ends are taken by rounded rank. With 2000 resamples, 0.025 × 1999 + 0.5 = 50.475 gives
    // index 50, and 0.975 × 1999 + 0.5 = 1949.525 gives index 1949.
    const auto index = static_cast<std::size_t>(share * static_cast<double>(rois.size() - 1) + 0.5);
    return rois[std::min(index, rois.size() - 1)];
  };
  return std::make_pair(at(0.025), at(0.975));
}

std::string AeText(std::span<const RaceBet> bets) {
  const auto ae = ActualOverExpected(bets);
  return ae ? FormatFixed(*ae, 2) : kNotAvailable;
}

// Each text call redoes the whole resample, but from the same default seed, so the low and high
// texts come from identical draws.
std::string RoiLowText(std::span<const RaceBet> bets) {
  const auto interval = RoiInterval(bets);
  return interval ? RoiText(interval->first) : kNotAvailable;
}

std::string RoiHighText(std::span<const RaceBet> bets) {
  const auto interval = RoiInterval(bets);
  return interval ? RoiText(interval->second) : kNotAvailable;
}

}  // namespace korvane
