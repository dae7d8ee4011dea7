/*
 * Turns each weight set's table into race-by-race net and stake series for Win, Place and Show.
 * Every set's series then goes into one RealityCheck, with a group per kind. That check gives the
 * luck p of the best sets at their own ROI.
 */
#include "core/backtest/SweepLuck.h"

#include "core/backtest/RealityCheck.h"
#include "core/base/Numbers.h"

namespace korvane {

ReturnSeries ReturnSeriesOf(const BacktestResults& table) {
  ReturnSeries series;
  const auto races = static_cast<std::size_t>(table.raceCount());
  // Kinds 0 to 2 are Win, Place and Show.
  for (std::size_t k = 0; k < 3; ++k) {
    series.net[k].assign(races, 0);
    series.stake[k].assign(races, 0);
    for (const RaceBet& bet : table.bets(static_cast<BacktestKind>(k))) {
      const auto race = static_cast<std::size_t>(bet.race);
      // A bet whose race index is past the table's race count is dropped; a later bet in the same
      // race overwrites an earlier one.
      if (race >= races) continue;
      series.net[k][race] =
          static_cast<float>(static_cast<double>(bet.returnCents) / 100 - bet.stake);
      series.stake[k][race] = static_cast<float>(bet.stake);
    }
  }
  return series;
}

std::array<std::optional<double>, BestValues::kSets> LuckOfBestSets(
    const std::vector<ReturnSeries>& series,
    const std::array<std::optional<std::int64_t>, BestValues::kSets>& bestIndex, unsigned threads) {
  std::array<std::optional<double>, BestValues::kSets> luck{};
  if (series.empty()) return luck;
  // The race count comes from the first set's Win series. Shorter series are padded with 0 and
  // longer ones are cut.
  const std::size_t races = series[0].net[0].size();
  RealityCheck check(races);
  std::vector<double> net(races), stake(races);
  for (const ReturnSeries& set : series)
    for (std::size_t k = 0; k < 3; ++k) {
      for (std::size_t t = 0; t < races; ++t) {
        net[t] = t < set.net[k].size() ? set.net[k][t] : 0;
        stake[t] = t < set.stake[k].size() ? set.stake[k][t] : 0;
      }
      // The group is the kind, and a set's index within it is its place in series. That is why
      // bestIndex can be passed to pValue as it stands.
      check.addSet(k, net, stake);
    }
  check.run(RealityCheck::kResamples, RealityCheck::kMeanBlock, RealityCheck::kSeed, threads);
  for (std::size_t s = 0; s < BestValues::kSets; ++s) {
    const auto index = bestIndex[s];
    // A best set with no index, or one out of range, keeps no luck figure.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= series.size()) continue;
    const auto kind = static_cast<std::size_t>(BestValues::kindOf(static_cast<BestValues::Set>(s)));
    luck[s] = check.pValue(kind, static_cast<std::size_t>(*index));
  }
  return luck;
}

std::string LuckText(double p) {
  // A p of 0 only means no resample reached the figure, so it is written as below one in the
  // default thousand.
  if (p <= 0) return "<0.001";
  return FormatFixed(p, 3);
}

}  // namespace korvane
