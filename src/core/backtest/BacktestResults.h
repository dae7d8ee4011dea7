#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/backtest/BacktestKinds.h"
#include "core/backtest/SkillFigures.h"

namespace korvane {

// The results table: what each kind bet and won over the races evaluated since the table was
// last cleared. Kept as numbers; the cells are their texts.
class BacktestResults {
 public:
  static constexpr std::size_t kRows = 11;
  static constexpr std::size_t kColumns = 11;
  using Cells = std::array<std::array<std::string, kColumns>, kRows>;

  // Rows of the table (column 0 holds their labels).
  enum Row {
    kRaceCount = 0,
    kRacesBet = 1,
    kRacesWon = 2,
    kPercentWon = 3,
    kDollarsBet = 4,
    kDollarsWon = 5,
    kPercentROI = 6,
    kPercentBet = 7,
    kActualOverExpected = 8,
    kRoiLow = 9,
    kRoiHigh = 10,
  };

  struct Kind {
    std::int64_t bets = 0;
    std::int64_t won = 0;
    double staked = 0;          // dollars
    std::int64_t wonCents = 0;  // returned, in cents
    bool wonWritten = false;    // "$ Won" shows two decimals once a return was added

    friend bool operator==(const Kind&, const Kind&) = default;
  };

  // The cleared state, with the custom column headed by the pattern's text.
  explicit BacktestResults(std::string customHeader = {})
      : customHeader_(std::move(customHeader)) {}

  // "Clear BackTest Grid": zero counts, the custom column headed by the given text.
  void clear(std::string customHeader);

  std::int64_t raceCount() const { return races_; }
  const Kind& kind(BacktestKind k) const { return kinds_[static_cast<std::size_t>(k)]; }
  const std::string& customHeader() const { return customHeader_; }
  // The header follows the pattern typed into the window, without clearing.
  void setCustomHeader(std::string header) { customHeader_ = std::move(header); }

  void countRace() { ++races_; }
  void countBet(BacktestKind k) { ++kinds_[static_cast<std::size_t>(k)].bets; }
  void addStake(BacktestKind k, double dollars) {
    kinds_[static_cast<std::size_t>(k)].staked += dollars;
  }
  void countWin(BacktestKind k) { ++kinds_[static_cast<std::size_t>(k)].won; }
  void addReturn(BacktestKind k, std::int64_t cents) {
    Kind& kind = kinds_[static_cast<std::size_t>(k)];
    kind.wonCents += cents;
    kind.wonWritten = true;
  }

  // Each bet kept race by race for A/E and the ROI interval: by default for every kind; a sweep
  // that only compares the best sets keeps none (a bit per kind).
  void keepBets(unsigned kinds, bool withChances = true) {
    keptKinds_ = kinds;
    keptChances_ = withChances;
  }
  // Whether the kept bets carry the crowd's chance (A/E needs it, the luck of a set does not).
  bool keepsChances() const { return keptChances_; }
  bool keepsBets(BacktestKind k) const { return (keptKinds_ >> static_cast<unsigned>(k)) & 1u; }
  void addBet(BacktestKind k, const RaceBet& bet) {
    bets_[static_cast<std::size_t>(k)].push_back(bet);
  }
  const std::vector<RaceBet>& bets(BacktestKind k) const {
    return bets_[static_cast<std::size_t>(k)];
  }
  static constexpr unsigned kAllKinds = (1u << kBetKinds) - 1;

  // "% Races Won" and "% ROI" in tenths of a percent, as their cells read back ("31.2%" is
  // 312, "0%" 0): what the best sets compare.
  std::int64_t percentWonTenths(BacktestKind k) const;
  std::int64_t roiTenths(BacktestKind k) const;

  // The cell texts: "31.2%" style percentages ("0%" where the ratio has no bets, stakes or
  // races; "0" until a race is counted), "$ Won" with two decimals.
  std::string cell(Row row, BacktestKind k) const;
  // The same with the kind's ROI interval already worked out (the table works it once for
  // both of its rows).
  std::string cell(Row row, BacktestKind k,
                   const std::optional<std::pair<double, double>>& interval) const;
  Cells cells() const;

  friend bool operator==(const BacktestResults&, const BacktestResults&) = default;

 private:
  std::array<Kind, kBetKinds> kinds_{};
  std::int64_t races_ = 0;
  std::string customHeader_;
  unsigned keptKinds_ = kAllKinds;
  bool keptChances_ = true;
  std::array<std::vector<RaceBet>, kBetKinds> bets_;
};

// Row labels of column 0, rows 1 to 10.
inline constexpr std::array<const char*, 10> kResultsRowLabels = {
    "# Races Bet", "# Races Won", "% Races Won", "$ Bet",       "$ Won",
    "% ROI",       "% Bet",       "A/E",         "ROI 95% low", "ROI 95% high"};

// A ratio as the table shows it: a percentage with one decimal and "%"; "0%" without a
// denominator.
std::string PercentText(double numerator, double denominator);
// Returned / staked - 1, the same way.
std::string ReturnText(double returned, double staked);

}  // namespace korvane
