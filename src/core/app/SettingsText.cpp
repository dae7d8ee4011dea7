#include "core/app/SettingsText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace korvane {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// True when the whole text is a number in the form described in the header (no blanks).
bool isNumberText(std::string_view text) {
  // Integer and fraction digits are counted together: ".5" and "5." pass, but "." alone fails. An
  // exponent needs at least one digit, and any trailing character fails the text.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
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
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::optional<double> ToDouble(std::string_view text) {
  text = trimBlanks(text);
  if (!isNumberText(text)) return std::nullopt;
  // from_chars takes no leading '+'.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text such as "1e400" makes from_chars report result_out_of_range and is rejected; isfinite
  // keeps any infinity out as well.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int16_t> ToInteger16(std::string_view text) {
  const auto value = ToDouble(text);
  if (!value) return std::nullopt;
  double whole = std::round(*value);  // halves away from zero ...
  // Example: 6.5 rounds to 7, which is odd on an exact half, so 1 is taken off to give 6. For
  // -6.5, round gives -7 and copysign gives -1, so -7 - (-1) = -6.
  if (std::fabs(*value - std::trunc(*value)) == 0.5 && std::fmod(whole, 2.0) != 0.0) {
    whole -= std::copysign(1.0, *value);  // ... then back to the even neighbour
  }
  // The range check follows rounding: 32767.4 gives 32767, while 32767.5 rounds to the even 32768
  // and is rejected.
  if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
  return static_cast<int16_t>(whole);
}

std::optional<bool> ToFlag(std::string_view text) {
  text = trimBlanks(text);
  const auto equalsNoCase = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      // Only ASCII capitals are lowered, so "TRUE" and "False" match.
      const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsNoCase("true")) return true;
  if (equalsNoCase("false")) return false;

  // Example: "-1" leaves "1" and is true, "+000" is false, and "1.0" fails because '.' is not a
  // digit. A lone sign leaves nothing and gives nullopt.
  std::string_view digits = text;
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
  // This comparison is also true for -0.0, so "-0" is never written.
  if (value == 0.0) return "0";  // also for -0
  // Fixed notation: a weight of a million reads 1000000, not 1e+06. The smallest double
  // needs some 330 characters.
  char buffer[512];
  // With a format but no precision, to_chars writes the shortest digits that read back exactly, in
  // fixed form: 2.5 gives "2.5", and a million gives "1000000".
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  // On a conversion error the empty string is returned.
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

}  // namespace korvane
