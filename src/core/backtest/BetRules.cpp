/*
 * Turns the selective-bet form's text boxes into numbers once per run, then decides for each race
 * and kind whether the bet is placed. ReadBetRules fills BetRules from SelectiveBetForm, and
 * ReadOdds classifies the top pick's odds text. BetAllowed checks those odds and the second pick's
 * rating against the ticked rules.
 */
#include "core/backtest/BetRules.h"

#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace korvane {

namespace {

template <typename Read>
auto readAll(const std::array<std::string, kBetKinds>& boxes, Read read) {
  // Holds one value per kind, of whatever type `read` returns, so the same loop builds both the
  // integer and the decimal arrays.
  std::array<decltype(read(std::string())), kBetKinds> values;
  for (std::size_t k = 0; k < kBetKinds; ++k) values[k] = read(boxes[k]);
  return values;
}

std::optional<int> wholeNumber(const std::string& text) {
  const auto value = ToInteger16(text);
  // A box that ToInteger16 rejects becomes nullopt.
  if (!value) return std::nullopt;
  return *value;
}

std::optional<double> decimal(const std::string& text) {
  return ToDouble(text);
}

}  // namespace

BetRules ReadBetRules(const SelectiveBetForm& form) {
  BetRules rules;
  rules.selectiveBet = form.selectiveBet;
  rules.lowPR = form.lowPR;
  rules.highPR = form.highPR;
  rules.lowOdds = form.lowOdds;
  rules.highOdds = form.highOdds;
  rules.prLow = readAll(form.prLow, wholeNumber);
  rules.prHigh = readAll(form.prHigh, wholeNumber);
  rules.oddsLow = readAll(form.oddsLow, decimal);
  rules.oddsHigh = readAll(form.oddsHigh, decimal);
  if (form.betMultiple)
    rules.multiple = readAll(form.multiple, decimal);
  else
    rules.multiple.fill(1.0);
  return rules;
}

RunnerOdds ReadOdds(const std::string& oddsOff) {
  const std::string_view text = trimSpaces(oddsOff);
  // Empty or dash-led text is Missing, which the odds rules treat differently from text that fails
  // to parse.
  if (text.empty() || text.front() == '-') return {};
  if (const auto value = ToDouble(text)) return {RunnerOdds::State::Number, *value};
  return {RunnerOdds::State::NotANumber, 0};
}

bool BetAllowed(const BetRules& rules, BacktestKind kind, const RunnerOdds& topOdds, int r2) {
  if (!rules.selectiveBet) return true;
  if (!rules.lowPR && !rules.highPR && !rules.lowOdds && !rules.highOdds) return true;
  const auto k = static_cast<std::size_t>(kind);
  bool passed = false;

  // A box or an odds text that holds no number leaves the rule without an answer: the bet is
  // allowed.
  if (rules.lowOdds || rules.highOdds) {
    if (topOdds.state == RunnerOdds::State::NotANumber) return true;
    const bool present = topOdds.state == RunnerOdds::State::Number;
    const double odds = topOdds.value;
    // With only the high box ticked, its threshold acts as a minimum. Missing odds, or odds below
    // it, refuse the bet: odds of 2.5 against a box of 3 fail.
    if (rules.highOdds && !rules.lowOdds) {
      if (!present) return false;
      if (!rules.oddsHigh[k]) return true;
      if (odds < *rules.oddsHigh[k]) return false;
      passed = true;
    } else if (present) {
      if (!rules.oddsLow[k]) return true;
      if (rules.highOdds) {
        if (!rules.oddsHigh[k]) return true;
        if (odds < *rules.oddsLow[k] || odds > *rules.oddsHigh[k]) return false;
      } else if (odds > *rules.oddsLow[k]) {
        return false;
      }
      passed = true;
    }
  }

  if (rules.lowPR && rules.highPR) {
    if (!rules.prLow[k] || !rules.prHigh[k]) return true;
    // With both rating boxes ticked, the answer is the range test alone, whatever the odds section
    // left in passed.
    return *rules.prLow[k] <= r2 && r2 <= *rules.prHigh[k];
  }
  if (rules.highPR) {
    if (!rules.prHigh[k]) return true;
    if (r2 < *rules.prHigh[k]) return false;
    passed = true;
  } else if (rules.lowPR) {
    if (!rules.prLow[k]) return true;
    if (r2 > *rules.prLow[k]) return false;
    passed = true;
  }
  // Reaching here with no rule passed refuses the bet. This happens, for example, when only the
  // low-odds box is ticked and the odds are missing.
  return passed;
}

}  // namespace korvane
