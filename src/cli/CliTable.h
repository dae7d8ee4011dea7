#pragma once

#include <cstddef>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace korvane {

// Tables as the commands print them.
using Grid = std::vector<std::vector<std::string>>;

template <typename Rows>
Grid toGrid(const Rows& rows) {
  Grid grid;
  for (const auto& row : rows) grid.emplace_back(row.begin(), row.end());
  return grid;
}

// Columns padded to their widest cell; numbers to the right, the columns named in
// leftAligned to the left.
void printGrid(std::ostream& out, const Grid& grid, const std::set<std::size_t>& leftAligned = {});

// One field of a comma-separated line, quoted where it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);
// The rows as comma-separated lines.
void printCsv(std::ostream& out, const Grid& grid);

}  // namespace korvane
