/*
 * Prints a Grid either as padded columns or as CSV. printGrid makes two passes: the first finds
 * each column's widest cell, and the second pads every cell to that width.
 */
#include "cli/CliTable.h"

#include <algorithm>
#include <ostream>

namespace korvane {

void printGrid(std::ostream& out, const Grid& grid, const std::set<std::size_t>& leftAligned) {
  std::vector<std::size_t> widths;
  for (const auto& row : grid) {
    // Rows may differ in length, so the widths grow to fit the longest row.
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : grid) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string pad(widths[c] - row[c].size(), ' ');
      if (c > 0) line += "  ";
      line += leftAligned.contains(c) ? row[c] + pad : pad + row[c];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
  out.flush();
}

std::string csvField(const std::string& text) {
  // Quoting is added only when a field needs it, with each quote doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void printCsv(std::ostream& out, const Grid& grid) {
  for (const auto& row : grid) {
    for (std::size_t c = 0; c < row.size(); ++c) out << (c > 0 ? "," : "") << csvField(row[c]);
    out << '\n';
  }
  out.flush();
}

}  // namespace korvane
