#pragma once

#include <cstdint>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

#include "core/db/Value.h"

namespace korvane {

// Money in whole cents. Stakes and returns are summed as cents so that no number of bets makes
// the bankroll drift off the cent; the stored decimal columns are read and written through it.
using Cents = std::int64_t;

// Dollars to the nearest cent, halves away from zero (12.345 -> 1235).
Cents toCents(double dollars);
double toDollars(Cents cents);

// A stored amount (whole or decimal number, or its text) as cents; empty or not a number is 0.
Cents centsOf(const Value& value);

// An amount as typed ("12.40", " 12.4 "); nullopt when it is not a number.
std::optional<Cents> parseAmount(std::string_view text);

// The shortest plain decimal text of an amount: 10, 19.6, 2100.
std::string PlainAmount(Cents cents);
// Always two decimals, no currency sign: 10.00, -2.00.
std::string TwoDecimals(Cents cents);

// A share as a percentage with one decimal: 0.3 -> "30.0%", -0.125 -> "-12.5%".
std::string PercentText(double fraction);

// An amount in the currency format of a locale, always with two decimals: its symbol, sign
// placement, decimal point and digit grouping. A locale without a currency symbol (the C
// locale) shows the dollar sign the tracks bet in.
std::string CurrencyText(Cents cents, const std::locale& locale);
// The same in the person's own locale (the environment's), the C locale when that is unknown.
std::string CurrencyText(Cents cents);

}  // namespace korvane
