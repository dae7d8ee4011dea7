/*
 * Turns the counts a results table holds into ratios and cell texts. Percentages and returns are
 * worked as doubles from the integer counts and cents. They are then either rounded to tenths for
 * the best-set comparisons or formatted with one decimal for the grid. The cell overload that
 * takes an interval does the row-by-row formatting. cells fills the whole grid and works each
 * kind's ROI interval once, only when that kind's bets are kept and a race has been counted.
 */
#include "core/backtest/BacktestResults.h"

#include <cmath>

#include "core/base/Numbers.h"

namespace korvane {

namespace {

// A percentage as its one-decimal cell reads back, in tenths.
std::int64_t tenths(double percent) {
  // Rounded to one decimal, half away from zero, and only then scaled, so 31.25 becomes 31.3 and
  // then 313; llround absorbs the floating error the multiply leaves.
  return std::llround(RoundHalfAway(percent, 1) * 10);
}

double percentOf(double numerator, double denominator) {
  return numerator / denominator * 100;
}

// A return of 150 on a stake of 100 gives (1.5 - 1) x 100 = 50; nothing returned gives -100.
// Callers guard a zero stake.
double returnPercent(double returned, double staked) {
  return (returned / staked - 1) * 100;
}

// 1234 cents give 12.34 dollars.
double dollars(std::int64_t cents) {
  return static_cast<double>(cents) / 100;
}

}  // namespace

std::string PercentText(double numerator, double denominator) {
  // A zero denominator shows "0%" instead of dividing, so a kind with no bets or a table with no
  // races never shows an infinite or undefined ratio.
  if (denominator == 0) return "0%";
  return FormatFixed(percentOf(numerator, denominator), 1) + "%";
}

std::string ReturnText(double returned, double staked) {
  if (staked == 0) return "0%";
  return FormatFixed(returnPercent(returned, staked), 1) + "%";
}

// Replacing the whole object also resets the kept bets and the kept-kinds mask to the defaults:
// every kind kept, with chances.
void BacktestResults::clear(std::string customHeader) {
  *this = BacktestResults(std::move(customHeader));
}

std::int64_t BacktestResults::percentWonTenths(BacktestKind k) const {
  const Kind& c = kind(k);
  // No bets compares as 0 rather than dividing by zero.
  if (c.bets == 0) return 0;
  return tenths(percentOf(static_cast<double>(c.won), static_cast<double>(c.bets)));
}

std::int64_t BacktestResults::roiTenths(BacktestKind k) const {
  const Kind& c = kind(k);
  // The returned dollars come from the cents, set against the staked dollars.
  if (c.staked == 0) return 0;
  return tenths(returnPercent(dollars(c.wonCents), c.staked));
}

std::string BacktestResults::cell(Row row, BacktestKind k) const {
  // Only the two interval rows need RoiInterval, so only they work it here; every other row passes
  // nullopt.
  if (row == kRoiLow || row == kRoiHigh) return cell(row, k, RoiInterval(bets(k)));
  return cell(row, k, std::nullopt);
}

std::string BacktestResults::cell(Row row, BacktestKind k,
                                  const std::optional<std::pair<double, double>>& interval) const {
  const Kind& c = kind(k);
  // The ratios are worked out after each counted race; a cleared table shows "0" until then.
  const bool ratio = row == kPercentWon || row == kPercentROI || row == kPercentBet;
  if (ratio && races_ == 0) return "0";
  // The figures worked from the bets race by race: blank where they were not kept.
  const bool figure = row == kActualOverExpected || row == kRoiLow || row == kRoiHigh;
  if (figure && !keepsBets(k)) return "";
  if (figure && races_ == 0) return "0";
  switch (row) {
    case kRaceCount:
      // The custom column takes the header set from the pattern; the other kinds take their fixed
      // header.
      return k == BacktestKind::Custom ? customHeader_ : infoOf(k).header;
    case kRacesBet:
      return std::to_string(c.bets);
    case kRacesWon:
      return std::to_string(c.won);
    case kPercentWon:
      return PercentText(static_cast<double>(c.won), static_cast<double>(c.bets));
    case kDollarsBet:
      return ShortestText15(c.staked);
    case kDollarsWon:
      // This stays "0" until addReturn has run once; after that even a zero-cent total shows
      // "0.00".
      return c.wonWritten ? FormatFixed(dollars(c.wonCents), 2) : "0";
    case kPercentROI:
      return ReturnText(dollars(c.wonCents), c.staked);
    case kPercentBet:
      return PercentText(static_cast<double>(c.bets), static_cast<double>(races_));
    case kActualOverExpected:
      return AeText(bets(k));
    case kRoiLow:
      // Without an interval the ROI rows show kNotAvailable.
      return interval ? RoiText(interval->first) : kNotAvailable;
    case kRoiHigh:
      return interval ? RoiText(interval->second) : kNotAvailable;
  }
  // Reached only for a Row value outside the enum.
  return {};
}

BacktestResults::Cells BacktestResults::cells() const {
  Cells cells;
  // Column 0 of row 0 holds the race count, not a label; rows 1 to 10 take kResultsRowLabels
  // shifted down by one.
  cells[0][0] = std::to_string(races_);
  for (std::size_t r = 1; r < kRows; ++r) cells[r][0] = kResultsRowLabels[r - 1];
  for (std::size_t k = 0; k < kBetKinds; ++k) {
    const auto kind = static_cast<BacktestKind>(k);
    std::optional<std::pair<double, double>> interval;
    // The interval stays nullopt when the kind keeps no bets or no race is counted; the figure
    // rows return blank or "0" before reading it.
    if (keepsBets(kind) && races_ > 0) interval = RoiInterval(bets(kind));
    for (std::size_t r = 0; r < kRows; ++r)
      cells[r][k + 1] = cell(static_cast<Row>(r), kind, interval);
  }
  return cells;
}

}  // namespace korvane
