#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/backtest/BacktestKinds.h"
#include "core/backtest/RaceFacts.h"

namespace korvane {

// The selective-bet settings as the window holds them: the mode, the five check boxes and,
// per kind, the threshold and multiple boxes.
struct SelectiveBetForm {
  bool selectiveBet = false;  // "Selective Bet" ticked instead of "Always Bet"
  bool lowPR = false, highPR = false, lowOdds = false, highOdds = false, betMultiple = false;
  std::array<std::string, kBetKinds> prLow, prHigh, oddsLow, oddsHigh, multiple;

  SelectiveBetForm() {
    prLow.fill("0");
    prHigh.fill("100");
    oddsLow.fill("0");
    oddsHigh.fill("100");
    multiple.fill("1");
  }
};

// The same read as numbers once per run. A box that does not hold a number is nullopt: a rule
// that needs it cannot answer (the bet is allowed), and a multiple that is no number leaves
// the kind's stakes and payoffs out while its counts still go up.
struct BetRules {
  bool selectiveBet = false;
  bool lowPR = false, highPR = false, lowOdds = false, highOdds = false;
  std::array<std::optional<int>, kBetKinds> prLow, prHigh;  // whole numbers
  std::array<std::optional<double>, kBetKinds> oddsLow, oddsHigh;
  std::array<std::optional<double>, kBetKinds> multiple;  // M(k); 1 when the box is not ticked
};

BetRules ReadBetRules(const SelectiveBetForm& form);

// The top pick's odds as the OddsOff text gives them: trimmed, empty or beginning with "-"
// (the "----" of missing odds) is missing.
RunnerOdds ReadOdds(const std::string& oddsOff);

// Whether kind k is bet on this race: always in "Always Bet" or with no box ticked; otherwise
// the top pick's odds and the second pick's rating r2 must pass the ticked rules.
bool BetAllowed(const BetRules& rules, BacktestKind kind, const RunnerOdds& topOdds, int r2);

}  // namespace korvane
