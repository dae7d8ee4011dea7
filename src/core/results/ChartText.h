#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/NumberedError.h"

namespace korvane::chart {

// Runs one step of a reader. A failing step (a field the database refuses, a piece that cannot
// be cut) is passed over so that the reading goes on with the next; false tells it failed.
template <typename Step>
bool passOver(Step&& step) {
  try {
    step();
    return true;
  } catch (const NumberedError&) {
    return false;
  }
}

// Column cutting and number reading on the single-byte text of a result chart. Columns count
// bytes from 1; a cut that reaches past the end of a line gives what is there, or nothing.

// The lines of a block. Pages break lines with CR LF; a bare LF is taken the same way, so a
// page saved with Unix line ends reads alike. A block that ends with a line break has an empty
// last line, as splitting the text at each break gives.
std::vector<std::string_view> splitLines(std::string_view block);

// cols a-b (inclusive).
std::string_view cols(std::string_view line, std::size_t first, std::size_t last);
// from col a to the end of the line.
std::string_view colsFrom(std::string_view line, std::size_t first);
// col a alone; NUL when the line is shorter.
char col(std::string_view line, std::size_t at);

// The line's first character as an unsigned byte; -1 for an empty line (which sorts below
// every character).
int firstByte(std::string_view line);

// Blanks (spaces) off both ends; tabs and other characters stay, as the charts' own trim does.
std::string_view trimBlanks(std::string_view text);

void removeAll(std::string& text, std::string_view what);
void removeAll(std::string& text, char what);
// One pass, left to right, without overlaps.
void replaceAll(std::string& text, std::string_view what, std::string_view with);

// A decimal number with "." as the point: optional sign, digits, at most one point, blanks
// around allowed. No exponent, no thousands separators. nullopt when the text is not one.
std::optional<double> readDecimal(std::string_view text);
// As readDecimal, and "," is taken as a thousands separator between digits (1,234.50).
std::optional<double> readAmount(std::string_view text);
// A decimal number rounded to a whole one (halves to even) that fits [low, high].
std::optional<std::int64_t> readWhole(std::string_view text, std::int64_t low, std::int64_t high);
// A running position: one column holding a digit.
std::optional<int> readPosition(char column);

}  // namespace korvane::chart
