#pragma once

#include <array>
#include <cstddef>

namespace korvane {

// The ten kinds the backtest scores, by their index in the selective-bet frame. The results
// table shows kind k in column k + 1. They are the backtest's own, not the bet records' kinds.
enum class BacktestKind { Win, Place, Show, Quin, Perf, Tri, TriKey, TriBox, Super, Custom };
inline constexpr std::size_t kBetKinds = 10;

// Which price of the race's Payouts row pays a winning bet; the halved ones are the
// $1-a-combination tickets (stored prices are for $2).
enum PayoffIndex : int {
  kNoPayoff = -1,
  kPayWin1 = 0,
  kPayPlace1 = 1,
  kPayShow1 = 2,
  kPayQuin = 3,
  kPayPerf = 4,
  kPayTri = 5,
  kPayTriHalf = 6,
  kPayTriBoxHalf = 7,
  kPaySuper = 8,
  kPaySuperHalf = 10,
  // The place and show prices of the dogs that ran second and third.
  kPayPlace2 = 11,
  kPayShow2 = 12,
  kPayShow3 = 13,
};
inline constexpr std::size_t kPayoffIndexes = 14;

struct BacktestKindInfo {
  const char* frameCaption;  // the column of the selective-bet frame
  const char* header;        // the column of the results table (the custom one shows its pattern)
  int stake;                 // dollars per race, before the bet multiple
  PayoffIndex payoff;
};

inline constexpr std::array<BacktestKindInfo, kBetKinds> kBetKindInfo = {{
    {"Win", "Win", 2, kPayWin1},
    {"Place", "Place", 2, kPayPlace1},
    {"Show", "Show", 2, kPayShow1},
    {"Quin", "Quin", 2, kPayQuin},
    {"Perf", "Perf", 2, kPayPerf},
    {"Tri", "Trifecta", 2, kPayTri},
    {"Tri-Key", "Tri-Key", 2, kPayTriHalf},
    {"Tri-Box", "Tri-box", 6, kPayTriBoxHalf},
    {"Super", "Superfecta", 2, kPaySuper},
    {"Custom", "", 0, kNoPayoff},
}};

inline const BacktestKindInfo& infoOf(BacktestKind kind) {
  return kBetKindInfo[static_cast<std::size_t>(kind)];
}

}  // namespace korvane
