#include "core/base/Text.h"

#include "core/base/NumberedError.h"

namespace korvane {

namespace {

template <typename Strip>
std::string_view trimWhile(std::string_view text, Strip strip) {
  while (!text.empty() && strip(text.front())) text.remove_prefix(1);
  while (!text.empty() && strip(text.back())) text.remove_suffix(1);
  return text;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view trimSpaces(std::string_view text) {
  return trimWhile(text, [](char c) { return c == ' '; });
}

std::string_view trimSpacesAndTabs(std::string_view text) {
  return trimWhile(text, [](char c) { return c == ' ' || c == '\t'; });
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.find(separator, pos);
    if (hit == std::string_view::npos) break;
    pieces.push_back(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  pieces.push_back(text.substr(pos));
  return pieces;
}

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

std::string_view midZeroBased(std::string_view text, std::size_t start, std::size_t count) {
  if (start >= text.size()) return {};
  return text.substr(start, count);
}

std::string_view midOneBased(std::string_view text, long start, long length) {
  if (start < 1 || length < 0) throw NumberedError(5, "Invalid procedure call or argument");
  const auto from = static_cast<std::size_t>(start);
  if (from > text.size()) return {};
  return text.substr(from - 1, static_cast<std::size_t>(length));
}

std::string_view midOneBased(std::string_view text, long start) {
  return midOneBased(text, start, static_cast<long>(text.size()));
}

Cut upTo(std::string_view text, std::size_t start, std::string_view end) {
  if (start > text.size()) return {};
  const auto hit = text.find(end, start);
  if (hit == std::string_view::npos) return {};
  return {text.substr(start, hit - start), true};
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string counted(long count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace korvane
