#include "core/bets/Money.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/base/Numbers.h"

namespace korvane {

namespace {

// Digits of a whole number with the locale's thousands separators: grouping holds the group
// sizes from the right, the last one repeating; none (or CHAR_MAX) ends the grouping.
std::string grouped(std::string digits, const std::string& grouping, char separator) {
  std::string out;
  std::size_t group = 0;
  int size = grouping.empty() ? 0 : grouping[0];
  int inGroup = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (size > 0 && size != CHAR_MAX && inGroup == size) {
      out.insert(out.begin(), separator);
      inGroup = 0;
      if (group + 1 < grouping.size()) size = grouping[++group];
    }
    out.insert(out.begin(), digits[i]);
    ++inGroup;
  }
  return out;
}

}  // namespace

Cents toCents(double dollars) {
  // Rounded on the 15-digit decimal form, so 1.005 (stored a hair below) is 101 cents.
  return static_cast<Cents>(std::llround(RoundHalfAway(dollars, 2) * 100.0));
}

double toDollars(Cents cents) {
  return static_cast<double>(cents) / 100.0;
}

Cents centsOf(const Value& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole * 100;
  if (const auto* decimal = std::get_if<double>(&value))
    return std::isfinite(*decimal) ? toCents(*decimal) : 0;
  return parseAmount(valueText(value)).value_or(0);
}

std::optional<Cents> parseAmount(std::string_view text) {
  const auto dollars = ToDouble(text);
  // Beyond this the cents no longer fit; no bet comes near it.
  if (!dollars || std::fabs(*dollars) > 1e15) return std::nullopt;
  return toCents(*dollars);
}

std::string PlainAmount(Cents cents) {
  return ShortestDecimal(toDollars(cents));
}

std::string TwoDecimals(Cents cents) {
  return FormatFixed(toDollars(cents), 2);
}

std::string PercentText(double fraction) {
  return FormatFixed(fraction * 100.0, 1) + "%";
}

std::string CurrencyText(Cents cents, const std::locale& locale) {
  const auto& punct = std::use_facet<std::moneypunct<char, false>>(locale);
  const bool negative = cents < 0;
  const Cents magnitude = negative ? -cents : cents;
  std::string number =
      grouped(std::to_string(magnitude / 100), punct.grouping(), punct.thousands_sep());
  const std::string fraction = std::to_string(magnitude % 100);
  number += punct.decimal_point() + (fraction.size() < 2 ? "0" + fraction : fraction);

  std::string symbol = punct.curr_symbol();
  if (symbol.empty()) return (negative ? "-$" : "$") + number;

  const std::string sign = negative ? punct.negative_sign() : punct.positive_sign();
  const std::money_base::pattern pattern = negative ? punct.neg_format() : punct.pos_format();
  std::string out;
  for (const char part : pattern.field) {
    switch (part) {
      case std::money_base::symbol:
        out += symbol;
        break;
      case std::money_base::sign:
        if (!sign.empty()) out += sign[0];
        break;
      case std::money_base::value:
        out += number;
        break;
      case std::money_base::space:
        out += ' ';
        break;
      default:
        break;
    }
  }
  // A sign of more than one character closes around the amount, as "(" and ")" do.
  if (sign.size() > 1) out += sign.substr(1);
  return out;
}

std::string CurrencyText(Cents cents) {
  std::locale own = std::locale::classic();
  try {
    own = std::locale("");
  } catch (const std::runtime_error&) {
    // An environment naming a locale the machine lacks: the C locale's form.
  }
  return CurrencyText(cents, own);
}

}  // namespace korvane
