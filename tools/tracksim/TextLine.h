#pragma once

#include <string>
#include <string_view>

namespace korvane::tracksim {

// One line of a fixed-column page. Columns count single-byte characters from 1, as the
// program's parsers count them.
class TextLine {
 public:
  TextLine() = default;
  explicit TextLine(std::string_view start) : text_(start) {}

  // Writes `text` starting at column `col`.
  TextLine& at(int col, std::string_view text);
  // Writes `text` so that its last character stands at column `lastCol`.
  TextLine& right(int lastCol, std::string_view text);
  // The line without trailing blanks.
  std::string str() const;

 private:
  std::string text_;
};

}  // namespace korvane::tracksim
