#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane::programtext {

// Small text operations of the entries readers. Positions are 0-based byte offsets; every
// operation accepts positions past the end (giving less or nothing) instead of failing.

// Blanks (spaces only) removed at both ends.
std::string trim(std::string_view text);

// Every occurrence of `from`, left to right without overlap, replaced in one pass.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// The pieces between the separators (n separators give n + 1 pieces).
std::vector<std::string_view> split(std::string_view text, std::string_view separator);

// Up to `count` bytes from `start`.
std::string_view mid(std::string_view text, std::size_t start, std::size_t count);

// The text from `start` up to (not including) the next `end` at or after `start`; found is
// false (and the text empty) when no `end` follows.
struct Cut {
  std::string_view text;
  bool found = false;
};
Cut upTo(std::string_view text, std::size_t start, std::string_view end);

}  // namespace korvane::programtext
