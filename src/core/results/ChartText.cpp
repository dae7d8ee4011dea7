/*
 * Cuts 1-based byte columns out of chart lines, bounding every cut by the line so that a short
 * line gives a shorter piece or nothing.
 */
#include "core/results/ChartText.h"

#include "core/base/Text.h"

namespace korvane::chart {

std::string_view cols(std::string_view line, std::size_t first, std::size_t last) {
  // A start past the end, or last below first, gives empty; substr clips a last beyond the end, so
  // cols("abc", 2, 9) gives "bc".
  if (first < 1 || last < first || first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

std::string_view colsFrom(std::string_view line, std::size_t first) {
  if (first < 1 || first > line.size()) return {};
  return line.substr(first - 1);
}

char col(std::string_view line, std::size_t at) {
  return at >= 1 && at <= line.size() ? line[at - 1] : '\0';
}

int firstByte(std::string_view line) {
  return line.empty() ? -1 : static_cast<unsigned char>(line.front());
}

std::optional<int> readPosition(char column) {
  if (!isDigit(column)) return std::nullopt;
  return column - '0';
}

}  // namespace korvane::chart
