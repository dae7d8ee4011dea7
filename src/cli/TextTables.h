#pragma once

#include <cstddef>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace korvane {

using TextGrid = std::vector<std::vector<std::string>>;

// Any table of rows of texts as a grid.
template <typename Rows>
TextGrid toGrid(const Rows& rows) {
  TextGrid grid;
  for (const auto& row : rows) grid.emplace_back(row.begin(), row.end());
  return grid;
}

// Columns padded to their widest cell; numbers to the right, the columns named in
// leftAligned to the left.
void printGrid(std::ostream& out, const TextGrid& grid,
               const std::set<std::size_t>& leftAligned = {});

// A field of comma-separated values, quoted where it must be.
std::string csvField(const std::string& text);

// Every row as one line of comma-separated fields.
void printCsv(std::ostream& out, const TextGrid& grid);

}  // namespace korvane
