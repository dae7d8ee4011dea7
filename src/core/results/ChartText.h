#pragma once

#include <optional>
#include <string_view>

namespace korvane::chart {

// Column cutting on the single-byte text of a result chart (the text and number helpers of
// core/base do the rest). Columns count bytes from 1; a cut that reaches past the end of a
// line gives what is there, or nothing.

// cols a-b (inclusive).
std::string_view cols(std::string_view line, std::size_t first, std::size_t last);
// from col a to the end of the line.
std::string_view colsFrom(std::string_view line, std::size_t first);
// col a alone; NUL when the line is shorter.
char col(std::string_view line, std::size_t at);

// The line's first character as an unsigned byte; -1 for an empty line (which sorts below
// every character).
int firstByte(std::string_view line);

// A running position: one column holding a digit.
std::optional<int> readPosition(char column);

}  // namespace korvane::chart
