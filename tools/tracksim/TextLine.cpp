/*
 * Builds a fixed-column line by overwriting text at 1-based columns, padding gaps with blanks, and
 * trims trailing blanks on output.
 */
#include "TextLine.h"

namespace korvane::tracksim {

TextLine& TextLine::at(int col, std::string_view text) {
  const std::size_t start = static_cast<std::size_t>(col - 1);
  // Writing at column 10 on a 3-character line first pads it to the new end, which leaves columns
  // 4 to 9 blank.
  if (text_.size() < start + text.size()) text_.resize(start + text.size(), ' ');
  text_.replace(start, text.size(), text);
  return *this;
}

TextLine& TextLine::right(int lastCol, std::string_view text) {
  // "12" ending at column 8 starts at column 7.
  return at(lastCol - static_cast<int>(text.size()) + 1, text);
}

std::string TextLine::str() const {
  const std::size_t end = text_.find_last_not_of(' ');
  // A line of blanks only, or an empty one, gives an empty string.
  return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
}

}  // namespace korvane::tracksim
