#include "core/handicap/CardNumbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/app/SettingsText.h"

namespace korvane {

double RoundWhole(double value) {
  // Infinities and NaN pass through unrounded.
  if (!std::isfinite(value)) return value;
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  double snapped = value;
  // When to_chars reports an error, the value is rounded as it is.
  if (error == std::errc()) std::from_chars(buffer, end, snapped);
  const double whole = std::round(snapped);  // halves away from zero
  return whole == 0.0 ? 0.0 : whole;         // no "-0"
}

std::string FormatWhole(double value) {
  return ShortestDecimal(RoundWhole(value));
}

std::string ShortestFloat(float value) {
  // -0.0f compares equal to 0.0f, so it also gives "0".
  if (value == 0.0f) return "0";
  char buffer[128];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

std::optional<double> CellNumber(std::string_view text) {
  return ToDouble(text);
}

}  // namespace korvane
