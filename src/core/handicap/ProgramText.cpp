/*
 * Text helpers over `std::string_view`. `split`, `mid` and `upTo` return views into the caller's
 * text, so that text must outlive the results. `trim` and `replaceAll` return owned strings.
 */
#include "core/handicap/ProgramText.h"

namespace korvane::programtext {

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Empty or all-blank input gives an empty string.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match at every position, so the text is returned unchanged.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // The search resumes after the match, so `replaceAll("aaa", "aa", "b")` gives "ba".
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
  // The text after the last separator is always a piece: "a,,b" split on "," gives "a", "" and
  // "b", and empty text gives one empty piece.
  pieces.push_back(text.substr(pos));
  return pieces;
}

std::string_view mid(std::string_view text, std::size_t start, std::size_t count) {
  // `substr` would throw for a start past the end; this returns empty instead, and `substr`
  // already shortens an overlong count.
  if (start >= text.size()) return {};
  return text.substr(start, count);
}

Cut upTo(std::string_view text, std::size_t start, std::string_view end) {
  if (start > text.size()) return {};
  const auto hit = text.find(end, start);
  if (hit == std::string_view::npos) return {};
  // Found is true even when `end` sits right at `start`, which gives an empty text.
  return {text.substr(start, hit - start), true};
}

}  // namespace korvane::programtext
