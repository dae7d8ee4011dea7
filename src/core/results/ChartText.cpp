#include "core/results/ChartText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korvane::chart {

std::vector<std::string_view> splitLines(std::string_view block) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = block.find('\n', start);
    std::string_view line =
        block.substr(start, lf == std::string_view::npos ? block.size() - start : lf - start);
    if (lf == std::string_view::npos) {
      lines.push_back(line);
      break;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = lf + 1;
  }
  return lines;
}

std::string_view cols(std::string_view line, std::size_t first, std::size_t last) {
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

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void removeAll(std::string& text, std::string_view what) {
  replaceAll(text, what, {});
}

void removeAll(std::string& text, char what) {
  std::erase(text, what);
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  std::size_t pos = text.find(what);
  if (pos == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  while (pos != std::string::npos) {
    out.append(text, from, pos - from);
    out.append(with);
    from = pos + what.size();
    pos = text.find(what, from);
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Checks the shape [sign] digits [. digits] (at least one digit) and copies it without the
// thousands separators when they are allowed; from_chars then reads the plain form.
std::optional<double> readNumber(std::string_view text, bool thousands) {
  text = trimBlanks(text);
  if (text.empty()) return std::nullopt;
  std::string plain;
  plain.reserve(text.size());
  std::size_t i = 0;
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

}  // namespace

std::optional<double> readDecimal(std::string_view text) {
  return readNumber(text, false);
}

std::optional<double> readAmount(std::string_view text) {
  return readNumber(text, true);
}

std::optional<std::int64_t> readWhole(std::string_view text, std::int64_t low, std::int64_t high) {
  const auto value = readDecimal(text);
  if (!value) return std::nullopt;
  const double rounded = std::nearbyint(*value);
  if (rounded < static_cast<double>(low) || rounded > static_cast<double>(high))
    return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

std::optional<int> readPosition(char column) {
  if (!isDigit(column)) return std::nullopt;
  return column - '0';
}

}  // namespace korvane::chart
