/*
 * Turns a race card's factor cells into a power rating and a ranking, working in place on
 * `card.rows` and leaving row 0, the headings, alone. The card builder calls these functions in
 * order. It rescales speed with `NormalizeColumn`, weighs the five factor columns into PR with
 * `ComputePowerRatings` using the set `weightsFor` picks, rescales PR, then reorders the dogs with
 * `SortByPowerRating`.
 */
#include "core/handicap/PowerRatings.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/base/Numbers.h"

namespace korvane {

// The brace order follows the `FactorWeights` members: speed, break, close, class, trouble.
FactorWeights weightsFor(const HandicapSettings& s, LengthClass lengthClass) {
  if (lengthClass == LengthClass::Short)
    return {s.SpeedWeight5, s.BreakWeight5, s.CloseWeight5, s.ClassWeight5, s.TroubleWeight5};
  return {s.SpeedWeight6, s.BreakWeight6, s.CloseWeight6, s.ClassWeight6, s.TroubleWeight6};
}

void NormalizeColumn(RaceCard& card, std::size_t column, bool higherIsBetter, std::size_t first) {
  // A column out of range, or a first row past the last one, leaves the card untouched.
  if (column >= RaceCard::kColumns || first >= card.rows.size()) return;
  std::vector<double> values;
  double max = -9999999;
  double min = 9999999;
  for (std::size_t r = first; r < card.rows.size(); ++r) {
    const auto v = ToDouble(card.rows[r][column]);
    // Returns before any write, so one non-numeric cell leaves the whole column as it was.
    if (!v) return;
    values.push_back(*v);
    max = std::max(max, *v);
    min = std::min(min, *v);
  }
  // Also keeps `max - min` from being zero in the division below.
  if (max == min) return;

  int zeros = 0;
  for (std::size_t r = first; r < card.rows.size(); ++r) {
    const double v = values[r - first];
    // For example, values 30, 32 and 34 with `higherIsBetter` false give max 34 and min 30, so 30
    // becomes 100, 32 becomes 50 and 34 becomes 0.
    const double scaled =
        higherIsBetter ? (v - min) / (max - min) * 100 : (max - v) / (max - min) * 100;
    card.rows[r][column] = FormatWhole(scaled);
    // Counted on the rounded value, so a scaled 0.4 counts as a zero.
    if (RoundWhole(scaled) == 0) ++zeros;
  }
  if (zeros > 3) {
    // The cells already written with scaled values are overwritten with "0".
    for (std::size_t r = first; r < card.rows.size(); ++r) card.rows[r][column].assign(1, '0');
  }
}

void ComputePowerRatings(RaceCard& card, const FactorWeights& w) {
  for (std::size_t r = 1; r < card.rows.size(); ++r) {
    RaceCard::Row& row = card.rows[r];
    const auto speed = ToDouble(row[RaceCard::Speed]);
    const auto brk = ToDouble(row[RaceCard::Break]);
    const auto close = ToDouble(row[RaceCard::Close]);
    const auto cls = ToDouble(row[RaceCard::Class]);
    const auto trouble = ToDouble(row[RaceCard::Trouble]);
    // A row missing any factor is skipped, and its PR cell keeps whatever text it had.
    if (!speed || !brk || !close || !cls || !trouble) continue;
    const double pr = w.speed * *speed + w.breakAverage * *brk + w.closeAverage * *close +
                      w.classRating * *cls + w.troubleRating * *trouble;
    // The raw weighted sum; any rescaling to 0–100 is left to the caller.
    row[RaceCard::PR] = ShortestDecimal(pr);
  }
}

void SortByPowerRating(RaceCard& card) {
  // Fewer than three rows is the headings plus at most one dog, so there is nothing to reorder.
  if (card.rows.size() < 3) return;
  const auto key = [](const RaceCard::Row& row) {
    // A PR that does not parse maps to minus infinity, which compares below every number.
    return ToDouble(row[RaceCard::PR]).value_or(-std::numeric_limits<double>::infinity());
  };
  // Starting at `begin() + 1` keeps the headings first, and `stable_sort` keeps tied dogs in their
  // incoming order.
  std::stable_sort(
      card.rows.begin() + 1, card.rows.end(),
      [&key](const RaceCard::Row& a, const RaceCard::Row& b) { return key(a) > key(b); });
}

}  // namespace korvane
