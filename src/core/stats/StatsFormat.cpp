/*
 * Formats and parses the numbers of the statistics tables. roundDigits rounds a value half away
 * from zero on its 15 significant decimal digits, and FormatFixed, FormatUpTo and RoundHalfAway
 * build on it. ShortestText15 and cellNumber convert between doubles and cell text.
 */
#include "core/stats/StatsFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace korvane {

namespace {

// A value rounded to a number of decimals, as digit strings.
struct RoundedDigits {
  bool negative = false;
  std::string integer;   // may be empty or carry leading zeros
  std::string fraction;  // exactly the decimals asked for
};

RoundedDigits roundDigits(double value, int decimals) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  // "d.dddddddddddddde+XX": 15 significant digits and the power of ten of the first one.
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, 14);
  // point is the count of digits before the decimal point: 12.345 prints as e+01, so point is 2.
  int point = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  if (point < 0) {
    // Below 0.1 the digits are shifted right with zeros: 0.00123 has point -2, so the digits
    // become 00123… with point 0.
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  const std::size_t keep = static_cast<std::size_t>(point + decimals);
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  // Example: 12.345 at 2 decimals keeps 1234, sees a 5 next and rounds up to 1235, that is 12.35.
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    std::size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
    } else {
      digits.insert(0, 1, '1');
      ++point;
    }
  }
  RoundedDigits out;
  out.integer = digits.substr(0, static_cast<std::size_t>(point));
  out.fraction = digits.substr(static_cast<std::size_t>(point));
  // A negative value that rounds to all zeros loses its sign, so -0.001 at 2 decimals gives 0.00,
  // not -0.00.
  out.negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  return out;
}

std::string withoutLeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

}  // namespace

std::string FormatFixed(double value, int decimals, int integerDigits) {
  const RoundedDigits r = roundDigits(value, decimals);
  std::string integer = withoutLeadingZeros(r.integer);
  if (static_cast<int>(integer.size()) < integerDigits)
    integer.insert(0, static_cast<std::size_t>(integerDigits) - integer.size(), '0');
  std::string text = r.negative ? "-" + integer : integer;
  if (decimals > 0) text += "." + r.fraction;
  return text;
}

std::string FormatUpTo(double value, int decimals) {
  const RoundedDigits r = roundDigits(value, decimals);
  const std::string integer = withoutLeadingZeros(r.integer);
  std::string fraction = r.fraction;
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Trailing zeros are dropped, so 2.50 becomes 2.5, and a value that rounds to zero shows as 0.
  if (integer.empty() && fraction.empty()) return "0";
  std::string text = r.negative ? "-" + integer : integer;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

double RoundHalfAway(double value, int decimals) {
  return std::strtod(FormatFixed(value, decimals).c_str(), nullptr);
}

std::string ShortestText15(double value) {
  // Zero, negative zero included, returns "0", so the text never reads -0.
  if (value == 0) return "0";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::optional<double> cellNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars rejects a leading plus, so it is dropped here; the whole trimmed text must parse,
  // so "1.5%" gives nullopt.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace korvane
