/*
 * Reads numbers from text and writes them as text, with '.' as the point whatever the locale. The
 * readers check the shape by hand and then let std::from_chars convert the plain form, and the
 * shortest writers use std::to_chars. The fixed-decimal writers go through roundDigits, which
 * takes the value's 15 significant decimal digits and rounds that digit string half away from
 * zero. So FormatFixed, FormatNumber, FormatUpTo and RoundHalfAway round the decimal form, not the
 * binary one.
 */
#include "core/base/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "core/base/Text.h"

namespace korvane {

namespace {

// True when the whole text is a number in the form described in the header (no blanks).
bool isNumberText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // `digits` counts digits on both sides of the point, so ".5" and "5." pass but a lone "." fails.
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    // An exponent marker needs at least one digit, so "1e" and "1e+" are refused.
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

// Checks the shape [sign] digits [. digits] (at least one digit) and copies it without the
// thousands separators when they are allowed; from_chars then reads the plain form.
std::optional<double> readPlainDecimal(std::string_view text, bool thousands) {
  text = trimSpaces(text);
  if (text.empty()) return std::nullopt;
  std::string plain;
  plain.reserve(text.size());
  std::size_t i = 0;
  // A '+' is dropped because from_chars takes no leading plus.
  if (text[0] == '+' || text[0] == '-') {
    if (text[0] == '-') plain += '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      plain += c;
      digits = true;
    } else if (c == '.' && !point) {
      plain += c;
      point = true;
    } else if (c == ',' && thousands && !point && i > 0 && isDigit(text[i - 1]) &&
               i + 1 < text.size() && isDigit(text[i + 1])) {
      // A comma is skipped only when it stands between two digits before the point: "1,234.50"
      // becomes "1234.50", while "1,,2", ",5" and "1.2,3" reach the refusal below.
      continue;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  // A single-precision field cannot hold more.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return value;
}

// A value rounded to a number of decimals, as digit strings.
struct RoundedDigits {
  bool negative = false;
  std::string integer;   // may be empty or carry leading zeros
  std::string fraction;  // exactly the decimals asked for
};

// Rounds on the decimal digits, not on the binary value. For 4.56785 at four decimals the digits
// are "456785000000000" with point 1. keep is 5 and digits[5] is '5', so "45678" becomes "45679",
// giving integer "4" and fraction "5679".
RoundedDigits roundDigits(double value, int decimals) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  // "d.dddddddddddddde+XX": 15 significant digits and the power of ten of the first one.
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, 14);
  int point = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  if (point < 0) {
    // A value below 0.1 gets leading zeros so that its digits start right after the point: 0.00123
    // has exponent -3 and point -2, and becomes "00123..." with point 0.
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  const std::size_t keep = static_cast<std::size_t>(point + decimals);
  // Pads with zeros so that digits[keep], the digit that decides the rounding, exists.
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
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
  // No minus sign when every rounded digit is zero, so -0.001 at two decimals reads as zero.
  out.negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  return out;
}

std::string withoutLeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

}  // namespace

std::optional<double> ToDouble(std::string_view text) {
  text = trimSpacesAndTabs(text);
  if (!isNumberText(text)) return std::nullopt;
  // from_chars takes no leading '+'.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int16_t> ToInteger16(std::string_view text) {
  const auto value = ToDouble(text);
  if (!value) return std::nullopt;
  double whole = std::round(*value);  // halves away from zero ...
  // For 6.5, round gives 7, which is odd, so the value steps back to 6. For -6.5, round gives -7,
  // which steps to -6.
  if (std::fabs(*value - std::trunc(*value)) == 0.5 && std::fmod(whole, 2.0) != 0.0) {
    whole -= std::copysign(1.0, *value);  // ... then back to the even neighbour
  }
  if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
  return static_cast<int16_t>(whole);
}

std::optional<bool> ToFlag(std::string_view text) {
  text = trimSpacesAndTabs(text);
  if (equalsNoCase(text, "true")) return true;
  if (equalsNoCase(text, "false")) return false;

  std::string_view digits = text;
  // The sign is ignored: "-1" and "+5" are true, "-0" is false, and a sign alone is refused.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  bool nonZero = false;
  for (char c : digits) {
    if (!isDigit(c)) return std::nullopt;
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

std::string FlagText(bool value) {
  return value ? "-1" : "0";
}

std::string ShortestDecimal(double value) {
  if (value == 0.0) return "0";  // also for -0
  // Fixed notation: a weight of a million reads 1000000, not 1e+06. The smallest double
  // needs some 330 characters.
  char buffer[512];
  // to_chars with a format but no precision writes the shortest fixed text that reads back as the
  // same double. An error gives an empty string.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

std::optional<double> readDecimal(std::string_view text) {
  return readPlainDecimal(text, false);
}

std::optional<double> readAmount(std::string_view text) {
  return readPlainDecimal(text, true);
}

std::optional<std::int64_t> readRoundedWhole(std::string_view text, std::int64_t low,
                                             std::int64_t high) {
  const auto value = readDecimal(text);
  if (!value) return std::nullopt;
  // nearbyint rounds in the current floating-point rounding mode, which sends halves to even by
  // default: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(*value);
  if (rounded < static_cast<double>(low) || rounded > static_cast<double>(high))
    return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

std::optional<std::int64_t> readWholeNumber(std::string_view text) {
  std::int64_t value = 0;
  // from_chars for integers takes a leading '-' but no '+' or blank. A value outside the 64-bit
  // range is an error, so it gives nullopt.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

double RoundWhole(double value) {
  if (!std::isfinite(value)) return value;
  char buffer[64];
  // Ten significant digits first: 12.49999999999973 prints as "12.5", reads back as 12.5, and
  // rounds to 13. If to_chars fails, the value is rounded as it is.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  double snapped = value;
  if (error == std::errc()) std::from_chars(buffer, end, snapped);
  const double whole = std::round(snapped);  // halves away from zero
  return whole == 0.0 ? 0.0 : whole;         // no "-0"
}

std::string FormatWhole(double value) {
  return ShortestDecimal(RoundWhole(value));
}

std::string ShortestFloat(float value) {
  if (value == 0.0f) return "0";
  char buffer[128];
  // The float overload finds the shortest text for the float itself, so 30.45f gives "30.45" and
  // not the digits of its wider double value.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

std::string FormatFixed(double value, int decimals, int integerDigits) {
  const RoundedDigits r = roundDigits(value, decimals);
  std::string integer = withoutLeadingZeros(r.integer);
  // Leading zeros are dropped and then padded back to integerDigits. For 0.5 at (3, 1) the integer
  // part is empty, gets "0", and the result is "0.500".
  if (static_cast<int>(integer.size()) < integerDigits)
    integer.insert(0, static_cast<std::size_t>(integerDigits) - integer.size(), '0');
  std::string text = r.negative ? "-" + integer : integer;
  if (decimals > 0) text += "." + r.fraction;
  return text;
}

std::string FormatNumber(double value, int decimals) {
  const std::string fixed = FormatFixed(value, decimals);
  const std::size_t begin = fixed.front() == '-' ? 1 : 0;
  const std::size_t end = std::min(fixed.find('.'), fixed.size());
  std::string text = fixed.substr(0, begin);
  for (std::size_t i = begin; i < end; ++i) {
    // A comma goes before each digit that has a multiple of three digits after it, so
    // "-1234567.50" gives "-1,234,567.50".
    if (i > begin && (end - i) % 3 == 0) text += ',';
    text += fixed[i];
  }
  return text + fixed.substr(end);
}

std::string FormatUpTo(double value, int decimals) {
  const RoundedDigits r = roundDigits(value, decimals);
  const std::string integer = withoutLeadingZeros(r.integer);
  std::string fraction = r.fraction;
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (integer.empty() && fraction.empty()) return "0";
  std::string text = r.negative ? "-" + integer : integer;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

double RoundHalfAway(double value, int decimals) {
  // Reads back the FormatFixed text, so the result is the double nearest to the decimal rounded
  // half away from zero.
  return std::strtod(FormatFixed(value, decimals).c_str(), nullptr);
}

std::string ShortestText15(double value) {
  if (value == 0) return "0";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::string FormatFixedBinary(double value, int decimals) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace korvane
