/*
 * Runs a walk-forward test over races in race order. The races are cut into up to `blocks`
 * consecutive, nearly equal blocks. For each block after the first, the best weight sets of a
 * sweep over all earlier blocks are scored on that block alone. They are also scored into chained
 * tables that keep a running net line across the blocks. The sweep tables grow block by block
 * rather than being redone.
 */
#include "core/backtest/WalkForward.h"

#include <algorithm>

#include "core/backtest/BacktestRace.h"

namespace korvane {

WalkForwardResult WalkForward(std::span<const RaceFacts> ordered, int blocks,
                              const BacktestParameters& p) {
  WalkForwardResult out;
  const CustomBet custom(p.customPattern);
  const std::size_t n = ordered.size();
  // There is at least one block and no more blocks than races; with no races there are no blocks.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(blocks, 1)), n);
  for (std::size_t b = 0; b < count; ++b) {
    WalkForwardBlock block;
    // With 10 races in 3 blocks, the blocks start at 0, 3 and 6 and hold 3, 3 and 4 races.
    block.first = n * b / count;
    block.count = n * (b + 1) / count - block.first;
    block.firstRaceID = ordered[block.first].raceID;
    block.lastRaceID = ordered[block.first + block.count - 1].raceID;
    out.blocks.push_back(std::move(block));
  }
  for (auto& table : out.chained) table = BacktestResults(p.customPattern);

  // One table per combination, grown block by block: the sweep on the blocks before a block is
  // the sweep on the blocks before the previous one plus that one.
  const std::int64_t combinations = p.combinations();
  std::vector<BacktestResults> tables(static_cast<std::size_t>(combinations),
                                      BacktestResults(p.customPattern));
  std::vector<FactorWeights> weights;
  for (std::int64_t c = 0; c < combinations; ++c) weights.push_back(p.combination(c));
  for (auto& table : tables) table.keepBets(0);

  for (std::size_t b = 0; b < out.blocks.size(); ++b) {
    WalkForwardBlock& block = out.blocks[b];
    const auto races = ordered.subspan(block.first, block.count);
    // The first block has no earlier races to choose weights from, so it is only swept, never bet.
    if (b > 0) {
      BestValues best;
      best.resetValues();
      for (std::size_t c = 0; c < tables.size(); ++c) best.RecordBestValues(tables[c], weights[c]);
      block.bet = true;
      for (std::size_t k = 0; k < kWalkForwardSets.size(); ++k) {
        const BestValues::Best& chosen = best[kWalkForwardSets[k]];
        block.chosen[k] = chosen.exact;
        block.chosenROI[k] = chosen.value;
        block.results[k] = BacktestResults(p.customPattern);
        ScoreRaces(block.results[k], races, chosen.exact, p.rules, custom);
        const BacktestKind kind = BestValues::kindOf(kWalkForwardSets[k]);
        for (const RaceFacts& race : races) {
          BacktestResults& chained = out.chained[k];
          // The chained table keeps adding across every bet block, so each point is the kind's
          // whole net to date: dollars won less dollars staked.
          EvaluateBets(chained, race, BacktestRace(race, chosen.exact), p.rules, custom);
          const BacktestResults::Kind& sum = chained.kind(kind);
          out.chainedLine[k].push_back(
              {race.raceID, static_cast<double>(sum.wonCents) / 100 - sum.staked});
        }
      }
    }
    // The last block is not added to the sweep, since no later block would choose from it.
    if (b + 1 < out.blocks.size())
      for (std::size_t c = 0; c < tables.size(); ++c)
        ScoreRaces(tables[c], races, weights[c], p.rules, custom);
  }
  return out;
}

}  // namespace korvane
