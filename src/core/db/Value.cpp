/*
 * Turns database cells into text, numbers and whole numbers; numbers are read through the text, so
 * a decimal keeps fifteen significant digits.
 */
#include "core/db/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/base/Numbers.h"

namespace korvane {

std::string valueText(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* d = std::get_if<double>(&v)) {
    // A NaN decimal reads as an empty cell, like NULL.
    if (std::isnan(*d)) return {};
    // Fifteen significant digits: what a decimal column holds, without binary noise.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", *d);
    return buf;
  }
  return {};
}

std::optional<double> valueNumber(const Value& v) {
  return ToDouble(valueText(v));
}

std::optional<std::int64_t> wholeNumberOf(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  // nearbyint rounds in the current rounding mode; with the default mode, 2.5 gives 2 and 3.5
  // gives 4.
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(std::nearbyint(*d));
  return std::nullopt;
}

}  // namespace korvane
